// What a level sounds like: the bot plays level 1 through the runner, and its
// trace hears every moment of the level in the order it happens. With sound,
// music and vibration switched off nothing is heard or felt, and nothing else
// of the game changes. A recorded run holds its frames' length of sound.
#include "app/HeadlessRunner.h"
#include "tests/support/TestEngine.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

using namespace dt;

namespace {

struct HeardAndFelt {
    std::vector<std::string> sounds;  // names, in order
    std::string rest;                 // every other line, haptics aside
    int haptics = 0;
};

HeardAndFelt PlayALevel(const std::string& folder, const std::string& prefs) {
    Options o;
    o.headless = true;
    o.autoplay = true;  // one level, then its payout
    o.assetsDir = test::GameAssetsDir();
    o.dataDir = folder;
    o.seed = 7;
    o.traceFile = folder + "/trace.jsonl";
    std::filesystem::create_directories(folder);
    if (!prefs.empty()) test::WriteFile(folder + "/prefs.json", prefs);
    EXPECT_EQ(HeadlessRunner(o).Run(), 0);
    HeardAndFelt run;
    std::istringstream lines(test::ReadFile(o.traceFile));
    for (std::string line; std::getline(lines, line);) {
        auto event = nlohmann::json::parse(line);
        if (event["ev"] == "sound")
            run.sounds.push_back(event["name"]);
        else if (event["ev"] == "haptic")
            ++run.haptics;
        else
            run.rest += line + "\n";
    }
    return run;
}

// Where name is first heard; the end when it never is.
size_t FirstOf(const std::vector<std::string>& sounds, const std::string& name, size_t from = 0) {
    return std::find(sounds.begin() + static_cast<long>(std::min(from, sounds.size())), sounds.end(), name) -
           sounds.begin();
}

}  // namespace

TEST(SoundCuesRun, EveryMomentOfALevelIsHeardInTurn) {
    test::TempDir dir;
    HeardAndFelt run = PlayALevel(dir.path() + "/on", "");
    const auto& s = run.sounds;

    // The level's story, each moment after the one before.
    // Play's button crossfades to the livelier music, then taps. Level 1's
    // blocks skip the first crack: their first hit already shows the second.
    const char* story[] = {"music.home", "music.play",    "ui.tap", "ice.hit",   "ice.crack2", "ice.burst",
                           "cube.pop",   "cube.lay",      "dino.free", "ice.burst", "dino.roar",  "monster.death",
                           "dino.roar",  "level.fanfare", "ui.tap", "coin.tick", "music.home"};
    size_t at = 0;
    for (const char* moment : story) {
        size_t next = FirstOf(s, moment, at);
        ASSERT_LT(next, s.size()) << moment << " is not heard after the moment before it";
        at = next + 1;
    }
    // The monsters' blows knock cubes out of the wall, each heard as it comes.
    size_t blow = FirstOf(s, "monster.hit");
    ASSERT_LT(blow, s.size());
    EXPECT_EQ(s[blow + 1], "cube.knock");
    EXPECT_EQ(std::count(s.begin(), s.end(), "monster.hit"), std::count(s.begin(), s.end(), "cube.knock"));
    // The payout's coins tick one by one, after the fanfare.
    EXPECT_GT(std::count(s.begin(), s.end(), "coin.tick"), 5);
    EXPECT_GT(FirstOf(s, "coin.tick"), FirstOf(s, "level.fanfare"));
    EXPECT_EQ(FirstOf(s, "game.over"), s.size()) << "a won level has no game-over sting";
    EXPECT_GT(run.haptics, 0);
}

TEST(SoundCuesRun, SwitchedOffNothingIsHeardOrFeltAndTheGameIsTheSame) {
    test::TempDir dir;
    HeardAndFelt on = PlayALevel(dir.path() + "/on", "");
    HeardAndFelt soundOff = PlayALevel(dir.path() + "/sound-off", R"({"Sound": 0})");
    HeardAndFelt allOff = PlayALevel(dir.path() + "/all-off", R"({"Sound": 0, "Music": 0, "Vibration": 0})");

    EXPECT_EQ(soundOff.sounds, (std::vector<std::string>{"music.home", "music.play", "music.home"}))
        << "only the music plays, up to the next level's home panel";
    EXPECT_EQ(soundOff.haptics, on.haptics);
    EXPECT_TRUE(allOff.sounds.empty());
    EXPECT_EQ(allOff.haptics, 0) << "vibration off silences the haptics";
    EXPECT_EQ(allOff.rest, on.rest) << "the same game, byte for byte, but for what is heard and felt";
}

TEST(SoundCuesRun, ARecordedRunHoldsItsFramesOfSoundAndTracesTheSame) {
    test::TempDir dir;
    auto run = [&](const std::string& name, const std::string& wav) {
        Options o;
        o.headless = true;
        o.assetsDir = test::GameAssetsDir();
        o.dataDir = dir.path() + "/data-" + name;
        o.until = 2.0;
        o.traceFile = dir.path() + "/" + name + ".jsonl";
        o.soundFile = wav;
        int code = HeadlessRunner(o).Run();
        return std::make_pair(code, code == 0 ? test::ReadFile(o.traceFile) : std::string());
    };
    const std::string wav = dir.path() + "/run.wav";
    auto [plainCode, plain] = run("plain", "");
    auto [recordedCode, recorded] = run("recorded", wav);
    EXPECT_EQ(recordedCode, 0);
    EXPECT_EQ(recorded, plain);
    EXPECT_NE(plain.find(R"("name":"music.home")"), std::string::npos);
    EXPECT_EQ(test::ReadFile(wav).size(), 44u + 120 * 800 * 4) << "120 frames of 800 stereo 16-bit samples";
    EXPECT_EQ(run("nowhere", dir.path() + "/no/such/folder/run.wav").first, 3);
}
