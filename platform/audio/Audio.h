// The game's sound: effects started by name, one music loop at a time with a
// crossfade, a volume and an on/off switch per group (effects, music).
//
// A fixed set of voices, decided here whatever the device: a frame that
// starts sounds takes voices and allocates nothing; when every voice is
// busy, the quietest one (of those, the oldest) gives way. Each start writes
// a "sound" trace event (name, group), also on the null device that headless
// runs and machines without a sound card use, so tests hear the cues. Pitch
// variation draws from a stream of its own, seeded with the run's seed: the
// game's random sequence is the same with sound on or off.
//
//     Audio::Play("coin");
//     Audio::PlayMusic("music.home", 1.5f);
#pragma once

#include "platform/audio/AudioDevice.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace dt {

class Audio : public EngineSystem {
public:
    static constexpr int kVoices = 16;      // effects at once
    static constexpr int kMusicVoices = 2;  // the loop that plays and the one fading out

    Audio(std::unique_ptr<AudioDevice> device, uint64_t seed);
    ~Audio() override;

    // The running engine's audio, or null.
    static Audio* Current();

    // Starts an effect at its volume, its pitch varied; pitch given: at that
    // pitch. Nothing while effects are off. An unknown name is logged.
    static void Play(std::string_view name);
    static void Play(std::string_view name, float pitch);
    // Crossfades to a music loop over fadeSeconds (the same loop again: nothing).
    static void PlayMusic(std::string_view name, float fadeSeconds = 1.0f);
    static void SetEnabled(SoundGroup group, bool on);
    static bool IsEnabled(SoundGroup group);
    static void SetVolume(SoundGroup group, float volume);  // 0 to 1

    // Switches to recording: from the next frame the mix goes to a WAV file.
    bool RecordTo(const std::string& wavPath, std::string& error);
    // Hands the voices to another device (what played stops; the music
    // starts again on the new one, untraced).
    void UseDevice(std::unique_ptr<AudioDevice> device);
    bool PlaysSamples() const { return device_->PlaysSamples(); }
    int VoicesPlaying() const;
    // The music loop asked for last (empty when none), whether or not music is on.
    std::string_view Music() const;

    void EndFrame() override;
    void Shutdown() override;

private:
    struct Voice {
        int sound = -1;
        float gain = 0.0f;     // the sound's own, before the group's volume
        float left = 0.0f;     // seconds still to play
        uint64_t started = 0;  // order of starts, for the oldest
    };
    struct MusicVoice {
        int sound = -1;
        float gain = 0.0f, target = 0.0f, rate = 0.0f;  // rate: gain per second
    };

    static int Find(std::string_view name, SoundGroup group);
    void Start(int sound, float pitch);
    int FreeVoice() const;
    // traced: the loop goes to the trace, also when it only fades back in.
    void StartMusic(float fadeSeconds, bool traced);
    void StopMusic();
    void LoadAll();
    float GroupGain(SoundGroup group) const;
    void ApplyVolumes();

    std::unique_ptr<AudioDevice> device_;
    RandomStream pitches_;
    std::array<Voice, kVoices> voices_{};
    std::array<MusicVoice, kMusicVoices> music_{};
    int wantedMusic_ = -1;
    uint64_t starts_ = 0;
    std::array<bool, 2> enabled_{true, true};
    std::array<float, 2> volume_{1.0f, 1.0f};
};

}  // namespace dt
