// Sounds made from numbers: a recipe of short tones for an effect, a score of
// notes on simple instruments for a music loop. Rendering is deterministic
// (the noise comes from a fixed seed), so every run hears the same samples.
//
//     SoundRecipe chime{{.wave = Wave::Sine, .freq = 1320, .decay = 0.12f}};
//     SoundClip clip = Render(chime, 44100);
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dt {

// Mono 16-bit samples.
struct SoundClip {
    std::vector<int16_t> samples;
    int sampleRate = 44100;
    float Seconds() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.0f; }
};

// Soft is a sine with a little of its odd harmonics: brighter than a sine,
// far gentler than a square. Noise is white noise through a band filter.
enum class Wave { Sine, Triangle, Soft, Noise };

// One voice of an effect: a pitch gliding from freq to freqEnd over length,
// a linear attack, then an exponential decay (decay seconds to fall to 1/e).
struct Tone {
    Wave wave = Wave::Sine;
    float start = 0.0f;   // seconds into the sound
    float length = 0.3f;  // seconds, the last few faded out to avoid a click
    float freq = 440.0f;
    float freqEnd = 0.0f;  // 0: no glide
    float attack = 0.004f;
    float decay = 0.1f;
    float gain = 0.5f;
    float vibrato = 0.0f;      // depth, as a fraction of the pitch
    float vibratoRate = 6.0f;  // Hz
    float lowCut = 0.0f;       // Noise only: the band's edges in Hz (0: open)
    float highCut = 0.0f;
};

using SoundRecipe = std::vector<Tone>;

float Length(const SoundRecipe& recipe);
SoundClip Render(const SoundRecipe& recipe, int sampleRate);

// A music loop. An instrument is a few partials (multiples of the note's
// pitch) under one envelope; a part is a line of notes on one instrument,
// written as text, one token a step of stepBeats:
//   "C5"  a note for one step      "E4/3"  a note for three steps
//   "."   a rest for one step      "./4"   a rest for four steps
//   "C4+E4+G4/8"  a chord
struct Instrument {
    struct Partial {
        float ratio = 1.0f;
        float gain = 1.0f;
    };
    std::vector<Partial> partials{{1.0f, 1.0f}};
    Wave wave = Wave::Sine;
    float attack = 0.01f;
    float decay = 0.4f;     // seconds to fall to 1/e while held
    float sustain = 0.0f;   // the level the decay falls towards
    float release = 0.08f;  // fade after the note's length
    float gain = 0.3f;
    float vibrato = 0.0f;
    float lowCut = 0.0f, highCut = 0.0f;  // Noise only
};

struct Part {
    Instrument instrument;
    std::string notes;
    float stepBeats = 0.5f;
};

struct Score {
    float bpm = 100.0f;
    int beats = 32;  // the loop's length; notes past it wrap to its start
    std::vector<Part> parts;
};

float Length(const Score& score);
// Problems with the notes (an unknown token), one line each, naming the part.
std::vector<std::string> Check(const Score& score);
SoundClip Render(const Score& score, int sampleRate);

// MIDI note number of a name like "C4", "F#5", "Bb3"; -1 when it is none.
int NoteNumber(std::string_view name);

}  // namespace dt
