// The game's own sounds as defined: every recipe and score passes the
// library's checks, every moment of play has its effect and each stays short,
// and the music loops are long enough not to weary the ear.
#include "platform/audio/SoundLibrary.h"

#include <gtest/gtest.h>

using namespace dt;

TEST(GameSounds, EveryDefinitionIsSoundAndEachIsOfItsLength) {
    EXPECT_TRUE(SoundLibrary::Check().empty()) << SoundLibrary::Check().front();
    // The moments of play the game names (docs/game.md, "Sound and settings").
    const char* effects[] = {"ice.hit",    "ice.crack",     "ice.crack2",  "ice.burst",   "cube.pop",  "cube.lay",
                             "monster.hit", "cube.knock",   "monster.death", "dino.free", "dino.roar", "coin.pickup",
                             "coin.tick",  "level.fanfare", "game.over",   "chest.open",  "ui.tap"};
    for (const char* name : effects) {
        int i = SoundLibrary::Find(name);
        ASSERT_GE(i, 0) << name;
        EXPECT_EQ(SoundLibrary::At(i).group, SoundGroup::Effects) << name;
        EXPECT_LE(SoundLibrary::Seconds(i), 1.6f) << name << ": effects are short";
    }
    for (const char* name : {"music.home", "music.play"}) {
        int i = SoundLibrary::Find(name);
        ASSERT_GE(i, 0) << name;
        EXPECT_EQ(SoundLibrary::At(i).group, SoundGroup::Music) << name;
        EXPECT_GE(SoundLibrary::Seconds(i), 12.0f) << name;
    }
}
