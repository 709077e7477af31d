// The OpenAL device: one source a voice, one buffer a sound. Plain OpenAL 1.1
// and ALC for playing; ALC_SOFT_loopback only for recording.
#include "platform/audio/AudioDevice.h"
#include "platform/audio/WavFile.h"

#include <AL/al.h>
#include <AL/alc.h>
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#endif

#include <algorithm>
#include <cmath>
#include <vector>

namespace dt {

namespace {

// Begin must succeed before a voice is used. Voice numbers index sources_ unchecked, so they must
// lie from 0 to one less than the count given to Begin. Several voices can play the same buffer at
// once.
class OpenAlDevice : public AudioDevice {
public:
    ~OpenAlDevice() override {
        // Sources go before buffers, because OpenAL refuses to delete a buffer that is still
        // attached to a source. After a failed Begin the list is empty and this is skipped.
        if (!sources_.empty()) {
            alSourceStopv(static_cast<ALsizei>(sources_.size()), sources_.data());
            alDeleteSources(static_cast<ALsizei>(sources_.size()), sources_.data());
        }
        for (ALuint b : buffers_)
            if (b) alDeleteBuffers(1, &b);
        // The context is released first, since a current one must not be destroyed, and the device
        // can be closed once its context is gone.
        alcMakeContextCurrent(nullptr);
        if (context_) alcDestroyContext(context_);
        if (device_) alcCloseDevice(device_);
    }

    // Makes the context current and the voices' sources; false with a reason.
    bool Begin(ALCdevice* device, const ALCint* attributes, int voices, std::string& error) {
        // Stored before anything can fail, so that the destructor closes the device after an early
        // return.
        device_ = device;
        context_ = alcCreateContext(device_, attributes);
        if (!context_ || !alcMakeContextCurrent(context_)) {
            error = "OpenAL could not make a context";
            return false;
        }
        sources_.resize(voices);
        alGenSources(voices, sources_.data());
        if (alGetError() != AL_NO_ERROR) {
            // The names were not made, so the destructor must find none to delete.
            sources_.clear();
            error = "OpenAL could not make " + std::to_string(voices) + " sources";
            return false;
        }
        for (ALuint s : sources_) alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);  // no 3D placement
        return true;
    }

    bool PlaysSamples() const override { return true; }

    void Load(int sound, const SoundClip& clip) override {
        // Sounds may load in any order: loading index 5 first makes six slots, with the five
        // before it left at 0. Loading an index again keeps its buffer name and replaces the data.
        if (sound >= static_cast<int>(buffers_.size())) buffers_.resize(sound + 1, 0);
        if (!buffers_[sound]) alGenBuffers(1, &buffers_[sound]);
        // OpenAL copies the samples, so the clip need not outlive the call. The size is in bytes:
        // 22050 samples are 44100 bytes.
        alBufferData(buffers_[sound], AL_FORMAT_MONO16, clip.samples.data(),
                     static_cast<ALsizei>(clip.samples.size() * sizeof(int16_t)), clip.sampleRate);
    }

    void Start(int voice, int sound, float gain, float pitch, bool loop) override {
        // A sound that is not loaded leaves the voice as it was, still playing what it had.
        if (sound >= static_cast<int>(buffers_.size()) || !buffers_[sound]) return;
        ALuint s = sources_[voice];
        // OpenAL rejects a new buffer on a playing source, so the stop has to come first.
        alSourceStop(s);
        alSourcei(s, AL_BUFFER, static_cast<ALint>(buffers_[sound]));
        alSourcef(s, AL_GAIN, gain);
        alSourcef(s, AL_PITCH, pitch);
        alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        alSourcePlay(s);
    }

    void SetGain(int voice, float gain) override { alSourcef(sources_[voice], AL_GAIN, gain); }

    void Stop(int voice) override {
        alSourceStop(sources_[voice]);
        // A buffer can be refilled or deleted only once no source holds it.
        alSourcei(sources_[voice], AL_BUFFER, 0);
    }

protected:
    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    std::vector<ALuint> sources_;
    std::vector<ALuint> buffers_;  // by sound index; 0 where not loaded
};

#ifdef ALC_SOFT_loopback
// A loopback device mixes when asked and not in real time, so the recording's length follows the
// seconds passed to Advance.
class LoopbackRecorder : public OpenAlDevice {
public:
    static constexpr int kRate = 48000;

    bool Open(int voices, const std::string& path, std::string& error) {
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
            error = "this OpenAL has no loopback device (ALC_SOFT_loopback) to record with";
            return false;
        }
        auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        render_ = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        ALCdevice* device = open ? open(nullptr) : nullptr;
        if (!device || !render_) {
            error = "OpenAL could not open its loopback device";
            return false;
        }
        // Pairs of key and value, ended by 0. They must agree with the WAV header below: 16-bit
        // stereo at kRate.
        const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                                     ALC_FREQUENCY, kRate, 0};
        if (!Begin(device, attributes, voices, error)) return false;
        // A tenth of a second: 4800 frames of two samples, 9600 in all.
        block_.resize(kRate / 10 * 2);
        return wav_.Open(path, kRate, 2, error);
    }

    void Advance(float seconds) override {
        // The fraction of a frame is carried over, so that rounding never adds up to drift. Steps
        // of 0.01001 s owe 480.48 frames each: 480, 480, then 481.
        owed_ += seconds * kRate;
        int frames = static_cast<int>(std::floor(owed_));
        owed_ -= frames;
        while (frames > 0) {
            // A long step is split to fit the block: 0.25 s is 12000 frames, rendered as 4800,
            // 4800 and 2400.
            int n = std::min(frames, static_cast<int>(block_.size() / 2));
            render_(device_, block_.data(), n);
            wav_.Write(block_.data(), static_cast<size_t>(n) * 2);
            frames -= n;
        }
    }

private:
    LPALCRENDERSAMPLESSOFT render_ = nullptr;
    WavWriter wav_;
    std::vector<int16_t> block_;
    double owed_ = 0.0;
};
#endif

}  // namespace

std::unique_ptr<AudioDevice> OpenSoundOutput(int voices, std::string& error) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        error = "no sound device";
        return nullptr;
    }
    auto out = std::make_unique<OpenAlDevice>();
    // On failure the destructor of out closes the device.
    if (!out->Begin(device, nullptr, voices, error)) return nullptr;
    return out;
}

std::unique_ptr<AudioDevice> OpenRecorder(int voices, const std::string& wavPath, std::string& error) {
#ifdef ALC_SOFT_loopback
    auto out = std::make_unique<LoopbackRecorder>();
    if (!out->Open(voices, wavPath, error)) return nullptr;
    return out;
#else
    (void)voices, (void)wavPath;
    error = "this build's OpenAL cannot record";
    return nullptr;
#endif
}

}  // namespace dt
