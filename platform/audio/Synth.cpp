/*
 * Turns recipes and scores into 16-bit clips. Both renderers add floating-point waves into one
 * buffer, lower the result if its peak is too high, and convert it last. A recipe's tones are
 * placed by their start times; a score's text is first parsed into notes, whose samples are then
 * laid around a loop that wraps at its end. Oscillators count phase in cycles, and noise takes its
 * seeds from a fixed sequence.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>

namespace dt {

namespace {
constexpr float kTwoPi = 6.2831853071795864769f;
constexpr float kClickFade = 0.006f;  // seconds faded in and out at the edges of every tone

// A sine read from a table: rendering a music loop takes millions of them.
constexpr int kTableSize = 4096;
// The extra last entry repeats the start of the cycle, so that interpolation from entry 4095 can
// read the one after it.
const std::array<float, kTableSize + 1>& SineTable() {
    static const auto table = [] {
        std::array<float, kTableSize + 1> t{};
        for (int i = 0; i <= kTableSize; ++i) t[i] = std::sin(kTwoPi * i / kTableSize);
        return t;
    }();
    return table;
}

// The sine of a phase given in cycles (0 or more).
float Sine(float cycles) {
    const auto& table = SineTable();
    const float at = cycles * kTableSize;
    const int whole = static_cast<int>(at);
    const float frac = at - whole;
    // The mask wraps whole cycles, which works because the table size is a power of two: phase
    // 1.25 gives 5120, masked to 1024, the peak. Soft relies on this, as it passes phases of up to
    // 5.
    const int i = whole & (kTableSize - 1);
    return table[i] + (table[i + 1] - table[i]) * frac;
}

// One sample of a wave at a phase in cycles, within [0, 1).
float Oscillator(Wave wave, float phase) {
    switch (wave) {
        // Phase 0 gives -1, 0.25 gives 0, 0.5 gives 1 and 0.75 gives 0 again.
        case Wave::Triangle: return 4.0f * std::fabs(phase - std::floor(phase + 0.5f)) - 1.0f;
        case Wave::Soft: return 0.8f * Sine(phase) + 0.16f * Sine(3 * phase) + 0.05f * Sine(5 * phase);
        default: return Sine(phase);
    }
}

// Steps a phase in cycles on, kept within [0, 1).
void Advance(float& phase, float cycles) {
    phase += cycles;
    // Floor rather than a plain -1, as a step can exceed a whole cycle. A small phase also keeps
    // its float precision over a long note.
    if (phase >= 1.0f) phase -= std::floor(phase);
}

// White noise through a one-pole high-pass and two one-pole low-passes: a
// band whose top falls away steeply enough not to hiss.
class NoiseBand {
public:
    // The generator would stay at 0 for ever if it started there, so the seed is made odd.
    NoiseBand(float lowCut, float highCut, int sampleRate, uint32_t seed) : state_(seed | 1u) {
        // The share of the gap each filter closes per sample: a cut at 1000 Hz with 44100 samples
        // a second gives about 0.133. A cut of 0 opens that side: low_ at 0 subtracts nothing, and
        // high_ at 1 passes the input straight through.
        low_ = lowCut > 0 ? 1.0f - std::exp(-kTwoPi * lowCut / sampleRate) : 0.0f;
        high_ = highCut > 0 ? 1.0f - std::exp(-kTwoPi * highCut / sampleRate) : 1.0f;
    }
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // Maps the 32-bit state to -1 to 1; 2147483648 lands on 0.
        float white = static_cast<float>(state_) / 2147483648.0f - 1.0f;
        // lowState_ follows the slow part of the noise, and subtracting it is what makes the
        // high-pass.
        lowState_ += low_ * (white - lowState_);
        highState_ += high_ * ((white - lowState_) - highState_);
        smoothState_ += high_ * (highState_ - smoothState_);
        return smoothState_ * 1.8f;
    }

private:
    uint32_t state_;
    float low_, high_, lowState_ = 0.0f, highState_ = 0.0f, smoothState_ = 0.0f;
};

// Scales down to a peak of at most limit; quiet sounds keep their level.
void Limit(std::vector<float>& mix, float limit) {
    float peak = 0.0f;
    for (float s : mix) peak = std::max(peak, std::fabs(s));
    // With a limit of 0.89, a peak of 1.78 halves every sample. Silence never reaches the
    // division.
    if (peak > limit)
        for (float& s : mix) s *= limit / peak;
}

SoundClip ToClip(const std::vector<float>& mix, int sampleRate) {
    SoundClip clip;
    clip.sampleRate = sampleRate;
    clip.samples.resize(mix.size());
    for (size_t i = 0; i < mix.size(); ++i)
        clip.samples[i] = static_cast<int16_t>(std::lround(std::clamp(mix[i], -1.0f, 1.0f) * 32767.0f));
    return clip;
}

// Note 69 is the A at 440 Hz and twelve notes double the pitch, so 81 gives 880 Hz.
float NoteHz(int note) { return 440.0f * std::pow(2.0f, (note - 69) / 12.0f); }

struct ParsedNote {
    int step = 0, steps = 1;
    std::vector<int> pitches;  // empty: a rest
};

// The notes of a part, or the first bad token in error.
std::vector<ParsedNote> ParseNotes(const std::string& text, std::string& error) {
    std::vector<ParsedNote> notes;
    int step = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (std::isspace(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
        std::string_view token(text.data() + i, end - i);
        i = end;
        ParsedNote note;
        note.step = step;
        std::string_view head = token;
        if (size_t slash = token.find('/'); slash != std::string_view::npos) {
            head = token.substr(0, slash);
            std::string_view count = token.substr(slash + 1);
            auto [ptr, ec] = std::from_chars(count.data(), count.data() + count.size(), note.steps);
            // The whole count must be a number of 1 or more: "C5/", "C5/0" and "C5/3x" are all
            // refused. Without a slash the length stays 1.
            if (ec != std::errc() || ptr != count.data() + count.size() || note.steps < 1) {
                error = "bad length in \"" + std::string(token) + "\"";
                return {};
            }
        }
        if (head != ".") {
            size_t from = 0;
            // Running up to and including head.size() makes a trailing plus, as in "C4+", yield an
            // empty name, which NoteNumber refuses. An empty head, as in "/3", fails the same way.
            while (from <= head.size()) {
                size_t plus = head.find('+', from);
                if (plus == std::string_view::npos) plus = head.size();
                int n = NoteNumber(head.substr(from, plus - from));
                if (n < 0) {
                    error = "\"" + std::string(token) + "\" is no note";
                    return {};
                }
                note.pitches.push_back(n);
                from = plus + 1;
            }
            notes.push_back(note);
        }
        // Outside the branch above, so that a rest takes up time though it adds no note.
        step += note.steps;
    }
    return notes;
}

// Renders one note of an instrument. The envelope steps by a factor a
// sample; the note ends once it is inaudible.
std::vector<float> RenderNote(const Instrument& in, float hz, float held, int rate, uint32_t seed) {
    const float release = std::max(in.release, 0.001f);
    // Five release times bring the level down to about 0.0067 of where the release began; the
    // click fade covers the rest.
    const float tail = held + release * 5.0f;
    const int count = static_cast<int>(tail * rate);
    const int attackSamples = std::max(1, static_cast<int>(in.attack * rate));
    const int heldSamples = static_cast<int>(held * rate);
    // Multiplying by this once a sample falls to 1/e over the decay time. The floor of 0.001 s
    // avoids a division by zero.
    const float decayStep = std::exp(-1.0f / (std::max(in.decay, 0.001f) * rate));
    const float releaseStep = std::exp(-1.0f / (release * rate));
    std::vector<float> out;
    out.reserve(count);
    NoiseBand noise(in.lowCut, in.highCut, rate, seed);
    std::vector<float> phases(in.partials.size(), 0.0f);
    std::vector<float> steps(in.partials.size());
    // Cycles per sample: a partial of ratio 2 on 440 Hz at 22050 samples a second advances about
    // 0.04.
    for (size_t p = 0; p < in.partials.size(); ++p) steps[p] = hz * in.partials[p].ratio / rate;
    float fall = 1.0f, level = 0.0f, vibratoPhase = 0.0f;
    for (int n = 0; n < count; ++n) {
        // The attack is tested first, so it runs to its end even when the note is held for less
        // time; the release then follows directly.
        if (n < attackSamples) {
            level = static_cast<float>(n) / attackSamples;
        } else if (n < heldSamples) {
            fall *= decayStep;
            level = in.sustain + (1.0f - in.sustain) * fall;
        } else {
            // The release starts from the level reached so far, which avoids a jump. From level 1
            // the cut-off below is not met within five releases; it shortens notes that had
            // already decayed below about 0.015. The result can therefore hold fewer than count
            // samples.
            level *= releaseStep;
            if (level < 1e-4f) break;
        }
        const float env = level * std::min(1.0f, static_cast<float>(count - n) / (kClickFade * rate));
        float s = 0.0f;
        // Noise ignores the pitch, the partials and the vibrato.
        if (in.wave == Wave::Noise) {
            s = noise.Next();
        } else {
            float wobble = 1.0f;
            if (in.vibrato > 0) {
                // One wobble is shared by the partials, so their ratios hold while the pitch
                // sways.
                wobble += in.vibrato * Sine(vibratoPhase);
                Advance(vibratoPhase, 5.0f / rate);
            }
            for (size_t p = 0; p < in.partials.size(); ++p) {
                s += in.partials[p].gain * Oscillator(in.wave, phases[p]);
                Advance(phases[p], steps[p] * wobble);
            }
        }
        out.push_back(s * env * in.gain);
    }
    return out;
}
}  // namespace

// "C4" gives 12 * 5 + 0 = 60 and "Bb3" gives 12 * 4 + 11 - 1 = 58. Octaves turn over at C, so
// "Cb4" is 59, the same as "B3". Lower-case letters are accepted.
int NoteNumber(std::string_view name) {
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2) return -1;
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return -1;
    int semitone = kSemitone[letter - 'A'];
    size_t i = 1;
    if (name[i] == '#') semitone += 1, ++i;
    else if (name[i] == 'b') semitone -= 1, ++i;
    // Exactly one octave digit must be left. The size is tested first, so "C#" is refused without
    // reading past its end.
    if (i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) return -1;
    return 12 * (name[i] - '0' + 1) + semitone;
}

float Length(const SoundRecipe& recipe) {
    float length = 0.0f;
    // The latest end counts, not the sum: tones may overlap.
    for (const Tone& t : recipe) length = std::max(length, t.start + t.length);
    return length;
}

// The envelope's decay and the pitch's glide step by a factor a sample.
SoundClip Render(const SoundRecipe& recipe, int sampleRate) {
    std::vector<float> mix(static_cast<size_t>(std::ceil(Length(recipe) * sampleRate)), 0.0f);
    uint32_t seed = 0x9e3779b9u;
    for (const Tone& tone : recipe) {
        // Each tone moves the seed on, so two noise tones in one recipe differ while every render
        // of the recipe matches.
        NoiseBand noise(tone.lowCut, tone.highCut, sampleRate, seed += 0x6d2b79f5u);
        const size_t first = static_cast<size_t>(tone.start * sampleRate);
        const int count = static_cast<int>(tone.length * sampleRate);
        const int attackSamples = std::max(1, static_cast<int>(tone.attack * sampleRate));
        const float decayStep = std::exp(-1.0f / (std::max(tone.decay, 0.001f) * sampleRate));
        // Equal factors make the glide even in musical intervals: 400 to 800 Hz over 22050 samples
        // multiplies by the 22050th root of 2 each time. The logarithm needs freq above 0.
        const float glideStep =
            tone.freqEnd > 0 ? std::exp(std::log(tone.freqEnd / tone.freq) / (tone.length * sampleRate)) : 1.0f;
        const float fadeSamples = kClickFade * sampleRate;
        float phase = 0.0f, vibratoPhase = 0.0f, fall = 1.0f, hz = tone.freq;
        // The second test guards the buffer's end against rounding of start and length.
        for (int n = 0; n < count && first + n < mix.size(); ++n) {
            // fall is stepped only after the attack, so the decay starts from full level.
            float env = n < attackSamples ? static_cast<float>(n) / attackSamples : (fall *= decayStep);
            env *= std::min(1.0f, static_cast<float>(count - n) / fadeSamples);
            float s;
            if (tone.wave == Wave::Noise) {
                s = noise.Next();
            } else {
                s = Oscillator(tone.wave, phase);
                float wobble = 1.0f;
                if (tone.vibrato > 0) {
                    wobble += tone.vibrato * Sine(vibratoPhase);
                    Advance(vibratoPhase, tone.vibratoRate / sampleRate);
                }
                Advance(phase, hz * wobble / sampleRate);
                hz *= glideStep;
            }
            mix[first + n] += s * env * tone.gain;
        }
    }
    Limit(mix, 0.89f);
    return ToClip(mix, sampleRate);
}

// 32 beats at 100 bpm last 19.2 seconds.
float Length(const Score& score) { return score.bpm > 0 ? score.beats * 60.0f / score.bpm : 0.0f; }

std::vector<std::string> Check(const Score& score) {
    std::vector<std::string> problems;
    if (score.bpm <= 0) problems.push_back("bpm must be above 0");
    if (score.beats < 1) problems.push_back("beats must be 1 or more");
    for (size_t p = 0; p < score.parts.size(); ++p) {
        std::string error;
        // Parsed just for the error. Parsing stops at the first one, so a part reports at most one
        // bad token; parts are numbered from 0.
        ParseNotes(score.parts[p].notes, error);
        if (!error.empty()) problems.push_back("part " + std::to_string(p) + ": " + error);
    }
    return problems;
}

SoundClip Render(const Score& score, int sampleRate) {
    // A faulty score gives a clip with no samples. Passing also ensures that bpm can be divided by
    // and that the parses below succeed.
    if (!Check(score).empty()) return {};
    std::vector<float> loop(static_cast<size_t>(Length(score) * sampleRate), 0.0f);
    const float secondsPerBeat = 60.0f / score.bpm;
    uint32_t seed = 0x2545f491u;
    for (const Part& part : score.parts) {
        std::string error;
        const float stepSeconds = part.stepBeats * secondsPerBeat;
        // A part plays the same notes again and again: each is rendered once.
        std::map<std::pair<int, int>, std::vector<float>> rendered;
        for (const ParsedNote& note : ParseNotes(part.notes, error))
            for (int pitch : note.pitches) {
                // Keyed by pitch and length, within one part, because another part may have a
                // different instrument or step. Repeats of a noise note thus share the same noise.
                auto [it, fresh] = rendered.try_emplace({pitch, note.steps});
                if (fresh)
                    it->second = RenderNote(part.instrument, NoteHz(pitch), note.steps * stepSeconds * 0.92f,
                                            sampleRate, seed += 0x6d2b79f5u);
                // Past the loop's end a note wraps to its start.
                size_t at = static_cast<size_t>(note.step * stepSeconds * sampleRate) % loop.size();
                for (float sample : it->second) {
                    loop[at] += sample;
                    // Tails wrap too, so the last note's release sounds over the loop's start and
                    // the seam is not cut.
                    if (++at == loop.size()) at = 0;
                }
            }
    }
    Limit(loop, 0.7f);
    return ToClip(loop, sampleRate);
}

}  // namespace dt
