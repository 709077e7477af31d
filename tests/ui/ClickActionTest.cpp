// What the headless "click" action presses: a button by its path or by the
// operation it is bound to, and an error when none matches.
#include "platform/input/Script.h"
#include "tests/ui/RoutingScene.h"

#include <string>

using namespace dt;
using test::ClickCounter;

class ClickAction : public Routing {
protected:
    // Runs a script the way the headless runner does, until its end.
    void Run(const std::string& lines) {
        Script script;
        std::string error;
        ASSERT_TRUE(script.Parse("test.script", lines, error)) << error;
        for (int frame = 1; frame <= 30; ++frame) {
            script.ApplyDue(frame / 60.0);
            Frames(1);
        }
    }
};

TEST_F(ClickAction, ClicksByPathAndByBinding) {
    Load(kRoutingScene);
    Run(R"({"t": 0, "do": "click", "path": "Canvas/Panel/High"})"
        "\n"
        R"({"t": 0.1, "do": "click", "bind": "ClickCounter.Hit", "arg": 1})"
        "\n"
        R"({"t": 0.2, "do": "click", "bind": "Ping"})");
    EXPECT_EQ(hits(), (std::vector<int>{2, 2})) << "High covers Low's centre: the press lands on High";
    EXPECT_EQ(Get<ClickCounter>("Counter").pings, 1);
    EXPECT_FALSE(Logged("click"));
}

TEST_F(ClickAction, NoMatchingButtonIsALoggedError) {
    Load(kRoutingScene);
    Obj("Canvas/Panel/Ping").SetActive(false);
    Run(R"({"t": 0, "do": "click", "bind": "ClickCounter.Hit", "arg": 3})"
        "\n"
        R"({"t": 0, "do": "click", "bind": "ClickCounter.Ping"})"
        "\n"
        R"({"t": 0, "do": "click", "path": "Canvas/Nowhere"})");
    EXPECT_TRUE(hits().empty());
    EXPECT_TRUE(Logged("test.script:1: click: no active, interactable button is bound to ClickCounter.Hit with 3"));
    EXPECT_TRUE(Logged("test.script:2: click: no active, interactable button is bound to ClickCounter.Ping"));
    EXPECT_TRUE(Logged("test.script:3: click: no active object \"Canvas/Nowhere\""));
}
