// Sounds from numbers: note names, the checks of a score's notes, and what
// rendering gives (length, level, the loop's seam).
#include "platform/audio/Synth.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace dt;

// An octave is 12 numbers and C0 is 12, so F#5 is 12 + 5 * 12 + 6 = 78 and Bb3 is 12 + 3 * 12 + 10
// = 58. Names with an unknown letter, no octave or two octave digits give -1.
TEST(Synth, NoteNamesAreMidiNumbers) {
    const std::pair<const char*, int> cases[] = {{"A4", 69}, {"C4", 60}, {"F#5", 78}, {"Bb3", 58}, {"C0", 12},
                                                 {"H4", -1}, {"C", -1},  {"C#", -1}, {"C44", -1}, {"", -1}};
    for (auto [name, number] : cases) EXPECT_EQ(NoteNumber(name), number) << name;
}

TEST(Synth, AScoreWithABadTokenNamesThePartAndTheToken) {
    Score score{.bpm = 100, .beats = 4, .parts = {{Instrument{}, "C4 E4/2 ."}, {Instrument{}, "C4 Q4"}}};
    // Parts are counted from 0, so the faulty second part is reported as part 1.
    EXPECT_EQ(Check(score), std::vector<std::string>{"part 1: \"Q4\" is no note"});
    score.parts[1].notes = "C4/x";
    EXPECT_EQ(Check(score), std::vector<std::string>{"part 1: bad length in \"C4/x\""});
    score.parts[1].notes = "C4+E4+G4/4 ./2";
    EXPECT_TRUE(Check(score).empty());
    // Rendering a score that fails the check gives an empty clip, not the notes that could be
    // read.
    EXPECT_TRUE(Render(Score{.bpm = 100, .beats = 4, .parts = {{Instrument{}, "Q4"}}}, 8000).samples.empty());
}

TEST(Synth, RenderedSoundsKeepTheirLengthAndStayBelowFullScale) {
    const SoundRecipe chime{{.freq = 880, .decay = 0.05f, .gain = 3.0f}, {.start = 0.1f, .length = 0.2f}};
    SoundClip clip = Render(chime, 10000);
    // The later layer starts at 0.1 s and lasts 0.2 s, so the clip ends at 0.3 s: 3000 samples at
    // 10000 a second.
    EXPECT_EQ(clip.samples.size(), 3000u);
    int peak = 0;
    for (int16_t s : clip.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    // Full scale is 32767. The gain of 3 must come out loud, above 20000, yet keep clear of the
    // limit.
    EXPECT_GT(peak, 20000);
    EXPECT_LT(peak, 30000) << "a loud recipe is limited, not clipped";
    EXPECT_LT(std::abs(clip.samples.back()), 100) << "faded out at the end";

    // A note held over the loop's end wraps to its start: the seam is smooth.
    Score loop{.bpm = 60, .beats = 2, .parts = {{Instrument{.sustain = 1.0f}, "./3 A4/2", 0.5f}}};
    SoundClip music = Render(loop, 8000);
    // Two beats at 60 a minute last 2 s, 16000 samples; the note's overhang must not lengthen the
    // loop.
    ASSERT_EQ(music.samples.size(), 16000u);
    int startLevel = 0, steepest = 0;
    for (size_t i = 0; i < 100; ++i) startLevel = std::max(startLevel, std::abs(static_cast<int>(music.samples[i])));
    // The steepest step inside the clip is the measure for the seam: going from the last sample
    // back to the first may jump no further than the wave itself does.
    for (size_t i = 1; i < music.samples.size(); ++i)
        steepest = std::max(steepest, std::abs(music.samples[i] - music.samples[i - 1]));
    EXPECT_GT(startLevel, 5000) << "the held note sounds at the start";
    EXPECT_LE(std::abs(music.samples.front() - music.samples.back()), steepest) << "no click at the seam";
}
