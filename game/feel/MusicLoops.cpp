// The game's two music loops, written as notes for a few synthesised
// instruments: a calm one for the home panel and a livelier one for play.
// Each is rendered once, the first time a device that plays samples needs it.
#include "platform/audio/SoundLibrary.h"

#include <string>

namespace dt {

namespace {

std::string Repeat(const std::string& notes, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += notes + " ";
    return all;
}

// A warm pad: a few gentle overtones and the octave below, slow to rise.
const Instrument kPad{.partials = {{1.0f, 1.0f}, {2.0f, 0.3f}, {3.0f, 0.12f}, {0.5f, 0.2f}}, .attack = 0.6f,
                      .decay = 1.5f, .sustain = 0.6f, .release = 0.8f, .gain = 0.12f};
// A music-box bell: a sine with a few bright overtones.
const Instrument kBell{.partials = {{1.0f, 1.0f}, {2.0f, 0.35f}, {3.0f, 0.12f}, {4.2f, 0.05f}}, .attack = 0.004f,
                       .decay = 0.45f, .release = 0.3f, .gain = 0.22f};
const Instrument kSoftBass{.partials = {{1.0f, 1.0f}, {2.0f, 0.15f}}, .attack = 0.02f, .decay = 0.9f,
                           .sustain = 0.4f, .release = 0.2f, .gain = 0.3f};
// A plucked string for the running arpeggio.
const Instrument kPluck{.partials = {{1.0f, 1.0f}, {2.0f, 0.3f}}, .wave = Wave::Triangle, .attack = 0.003f,
                        .decay = 0.12f, .release = 0.05f, .gain = 0.12f};
const Instrument kBass{.partials = {{1.0f, 1.0f}, {2.0f, 0.3f}}, .wave = Wave::Triangle, .attack = 0.005f,
                       .decay = 0.18f, .sustain = 0.3f, .release = 0.05f, .gain = 0.32f};
const Instrument kLead{.partials = {{1.0f, 1.0f}}, .wave = Wave::Soft, .attack = 0.01f, .decay = 0.3f,
                       .sustain = 0.5f, .release = 0.1f, .gain = 0.15f, .vibrato = 0.004f};
// Drums: a low thump, a short hiss, a brighter snap.
const Instrument kKick{.partials = {{1.0f, 1.0f}}, .attack = 0.002f, .decay = 0.07f, .release = 0.03f, .gain = 0.45f};
const Instrument kHat{.wave = Wave::Noise, .attack = 0.001f, .decay = 0.02f, .release = 0.01f, .gain = 0.06f,
                      .lowCut = 6000, .highCut = 11000};
const Instrument kSnare{.wave = Wave::Noise, .attack = 0.001f, .decay = 0.06f, .release = 0.03f, .gain = 0.14f,
                        .lowCut = 900, .highCut = 5000};

const SoundDefinitions kMusic({
    // Home: C, A minor, F, G at an easy walk, a bell tune over a pad.
    {.name = "music.home", .group = SoundGroup::Music, .volume = 0.55f,
     .score = {.bpm = 84, .beats = 32,
               .parts = {{kPad, Repeat("C4+E4+G4 A3+C4+E4 F3+A3+C4 G3+B3+D4", 2), 4.0f},
                         {kSoftBass, Repeat("C3/2 A2/2 F2/2 G2/2", 2), 2.0f},
                         {kBell,
                          "E5/2 G5/2 C6/3 .   A5/2 G5/2 E5/4   F5/2 A5/2 C6/2 A5/2   B5/4 D5/2 ./2 "
                          "E5/2 G5/2 C6/2 E6/2   C6/2 A5/2 E5/4   F5/2 E5/2 C5/4   D5/2 B4/2 G4/2 ./2",
                          0.5f}}}},
    // Play: A minor, F, C, G at a run, with drums and a running arpeggio.
    {.name = "music.play", .group = SoundGroup::Music, .volume = 0.5f,
     .score = {.bpm = 120, .beats = 32,
               .parts = {{kBass, Repeat("A2 . A2 A3 A2 . A3 A2  F2 . F2 F3 F2 . F3 F2  "
                                        "C3 . C3 C4 C3 . C4 C3  G2 . G2 G3 G2 . G3 G2", 2), 0.5f},
                         {kPluck, Repeat(Repeat("A4 C5 E5 C5", 4) + Repeat("F4 A4 C5 A4", 4) +
                                             Repeat("C5 E5 G5 E5", 4) + Repeat("G4 B4 D5 B4", 4), 2), 0.25f},
                         {kKick, Repeat("C2", 32), 1.0f},
                         {kSnare, Repeat(". C4", 16), 1.0f},
                         {kHat, Repeat(". C6", 32), 0.5f},
                         {kLead,
                          "E5/2 A5/2 C6/2 B5 A5   A5/2 F5/2 C5/4   E5/2 G5/2 C6/2 D6 C6   B5/2 G5/2 D5/4 "
                          "E5 E5 A5/2 C6 B5 A5/2   A5/2 C6/2 F6/2 E6 C6   G5/2 E5/2 C6/2 G5/2   B5/2 D6/2 G5/4",
                          0.5f}}}},
});

}  // namespace

}  // namespace dt
