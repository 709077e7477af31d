// Plays a scene of the game's own assets headless, as the runner does:
// 1/60 s frames, scripted input, and the trace kept for the test to read.
//
//     StartGame();
//     Script(R"({"t": 1.0, "do": "click", "bind": "HomePanel.Play"})");
//     RunUntil(3.0);
//     EXPECT_NEAR(TimeOf(R"("ev":"active","path":"Canvas/HUDPanel","on":true)"), 2.0, 0.02);
#pragma once

#include "platform/core/GameObject.h"
#include "platform/input/Script.h"
#include "tests/support/TestEngine.h"

#include <string>
#include <vector>

namespace dt::test {

class GameRun : public EngineTest {
protected:
    void TearDown() override;

    // A new engine over the same data folder, in the scene, with the SDK of a
    // new run. The play scene's level list becomes the test level, which tests
    // know the layout of; kSceneLevels keeps the scene's own list.
    void StartGame(const std::string& scene = "Play", uint64_t seed = 1, float sdkDelay = 0.0f,
                   const std::vector<std::string>& levels = {kTestLevel});
    static inline const std::string kTestLevel = "levels/TestLevel.json";
    static inline const std::vector<std::string> kSceneLevels = {};
    // JSON lines of script actions, times counted from the start of the run.
    void Script(const std::string& lines);
    void RunUntil(double seconds);
    // One frame more.
    void Frame() { RunUntil(static_cast<double>(frame_ + 1) / 60.0); }
    // Runs frames until done() holds, for at most seconds; whether it held.
    template <class Done>
    bool FramesUntil(Done done, double seconds) {
        for (int f = 0; f < seconds * 60 && !done(); ++f) Frame();
        return done();
    }

    // The object at a path of the active scene (a failure when there is none).
    GameObject& Find(const std::string& path) const;
    // A finger on the joystick pushed towards a heading on the ground, and lifted.
    void Steer(Vec3 heading);
    void LetGo();

    const std::vector<std::string>& trace() const { return trace_; }
    bool Traced(const std::string& fragment) const;
    int CountTraced(const std::string& fragment) const;
    // Time ("t") of the first trace line holding fragment; -1 when none does.
    double TimeOf(const std::string& fragment) const;
    std::string TraceText() const;

private:
    dt::Script script_;
    std::string scriptText_;
    std::vector<std::string> trace_;
    uint64_t frame_ = 0;
    bool held_ = false;
};

}  // namespace dt::test
