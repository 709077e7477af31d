// Where the voices of Audio are heard. A device knows voices by number and
// sounds by their library index; Audio decides what plays when, so the null
// device and a sound card hold the same voices at every moment.
#pragma once

#include "platform/audio/Synth.h"

#include <memory>
#include <string>

namespace dt {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // False for the null device, which needs no samples.
    virtual bool PlaysSamples() const { return false; }
    virtual void Load(int /*sound*/, const SoundClip& /*clip*/) {}
    virtual void Start(int /*voice*/, int /*sound*/, float /*gain*/, float /*pitch*/, bool /*loop*/) {}
    virtual void SetGain(int /*voice*/, float /*gain*/) {}
    virtual void Stop(int /*voice*/) {}
    // Called at the end of every frame with its length in seconds.
    virtual void Advance(float /*seconds*/) {}
};

// The system's sound output through OpenAL, with this many voices; null and
// the reason in error when there is none.
std::unique_ptr<AudioDevice> OpenSoundOutput(int voices, std::string& error);
// Mixes through OpenAL's loopback device in step with the frames (exactly
// each frame's length of samples) and writes the mix to a WAV file, so a
// headless run can be listened to; null and the reason in error when the
// library cannot loop back or the file cannot be written.
std::unique_ptr<AudioDevice> OpenRecorder(int voices, const std::string& wavPath, std::string& error);

}  // namespace dt
