// The settings panel: the home panel's gear opens it, each switch flips its
// setting at once (heard, felt, saved, shown), and the choices outlive the app.
#include "platform/audio/Audio.h"
#include "platform/services/Haptics.h"
#include "platform/ui/Text.h"
#include "tests/support/GameRun.h"

using namespace dt;

namespace {

class SettingsPanel : public test::GameRun {};

}  // namespace

TEST_F(SettingsPanel, EachSwitchActsAtOnceAndTheChoicesOutliveTheApp) {
    StartGame();
    Script(R"({"t": 1.0, "do": "click", "path": "Canvas/HomePanel/SettingsButton"}
{"t": 1.5, "do": "click", "bind": "SettingsPanel.Flip", "arg": 0}
{"t": 2.0, "do": "click", "bind": "SettingsPanel.Flip", "arg": 2}
{"t": 2.5, "do": "click", "bind": "SettingsPanel.Flip", "arg": 1}
{"t": 3.0, "do": "click", "bind": "SettingsPanel.Flip", "arg": 1}
{"t": 3.5, "do": "click", "bind": "SettingsPanel.Close"})");
    RunUntil(4.0);

    EXPECT_NEAR(TimeOf(R"("path":"Canvas/SettingsPanel","on":true)"), 1.0, 0.05);
    EXPECT_NEAR(TimeOf(R"("ev":"sound","name":"ui.tap")"), 1.0, 0.05) << "the gear taps";
    // Sound off: saved and shown at once, and no button taps any more.
    EXPECT_NEAR(TimeOf(R"("key":"Sound","value":0)"), 1.5, 0.05);
    EXPECT_TRUE(Traced(R"("path":"Canvas/SettingsPanel/Card/SoundSwitch/Label","value":"SOUND OFF")"));
    EXPECT_EQ(CountTraced(R"("name":"ui.tap")"), 1);
    EXPECT_TRUE(Traced(R"("key":"Vibration","value":0)"));
    EXPECT_FALSE(Haptics::IsEnabled());
    // Music off stops it; on again, the home panel's loop comes back.
    EXPECT_EQ(CountTraced(R"("name":"music.home")"), 2);
    EXPECT_NEAR(TimeOf(R"("key":"Music","value":1)"), 3.0, 0.05);
    EXPECT_TRUE(Traced(R"("path":"Canvas/SettingsPanel","on":false)"));

    StartGame();  // the app again, over the same data folder
    EXPECT_FALSE(Audio::IsEnabled(SoundGroup::Effects));
    EXPECT_TRUE(Audio::IsEnabled(SoundGroup::Music));
    EXPECT_FALSE(Haptics::IsEnabled());
    Script(R"({"t": 0.5, "do": "click", "path": "Canvas/HomePanel/SettingsButton"})");
    RunUntil(1.0);
    const std::pair<const char*, const char*> shown[] = {
        {"SoundSwitch", "SOUND OFF"}, {"MusicSwitch", "MUSIC ON"}, {"VibrationSwitch", "VIBRATION OFF"}};
    for (auto [name, label] : shown)
        EXPECT_EQ(Find(std::string("Canvas/SettingsPanel/Card/") + name + "/Label").GetComponent<Text>()->text(), label);
    EXPECT_FALSE(Traced(R"("name":"ui.tap")"));
}

TEST_F(SettingsPanel, ItDoesNotOpenOncePlayIsPressed) {
    StartGame();
    Script(R"({"t": 1.0, "do": "click", "bind": "HomePanel.Play"}
{"t": 1.1, "do": "click", "path": "Canvas/HomePanel/SettingsButton"})");
    RunUntil(1.5);
    EXPECT_FALSE(Traced(R"("path":"Canvas/SettingsPanel","on":true)"));
}
