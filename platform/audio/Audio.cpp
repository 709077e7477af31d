/*
 * Keeps its own table of voices and tells the device what each should do. An effect goes from name
 * to library index to voice, and EndFrame frees the voice when its time has run out. The wanted
 * music loop is stored apart from the voices, so it outlasts switching music off or changing the
 * device. On the device, effects use voices 0 to 15 and music 16 and 17. Static calls such as Play
 * and SetVolume do nothing when no engine is current.
 */
#include "platform/audio/Audio.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace dt {

namespace {
constexpr uint64_t kPitchStream = 0x736f756e64ULL;

// Headless runs use the null device; a window opens the sound output and
// runs silent when there is none. DT_AUDIO=off silences a window too.
std::unique_ptr<AudioDevice> DeviceFor(const Engine& engine) {
    const char* env = std::getenv("DT_AUDIO");
    if (engine.config().headless || (env && std::string_view(env) == "off")) return std::make_unique<AudioDevice>();
    std::string error;
    if (auto device = OpenSoundOutput(Audio::kVoices + Audio::kMusicVoices, error)) return device;
    Log::Info(error + ": the game runs silent");
    return std::make_unique<AudioDevice>();
}

// The constructor of this static object registers the factory, so no other code here has to create
// Audio.
const SystemRegistration kRegistration(130, [](Engine& e) -> std::unique_ptr<EngineSystem> {
    return std::make_unique<Audio>(DeviceFor(e), e.config().seed);
});
}  // namespace

Audio::Audio(std::unique_ptr<AudioDevice> device, uint64_t seed)
    : device_(std::move(device)), pitches_(seed ^ kPitchStream) {
    // Problems in the library are logged and do not stop the game from starting.
    for (const std::string& problem : SoundLibrary::Check()) Log::Error(problem);
    LoadAll();
}

Audio::~Audio() { Shutdown(); }

Audio* Audio::Current() { return Engine::HasCurrent() ? Engine::Current().GetSystem<Audio>() : nullptr; }

void Audio::LoadAll() {
    if (!device_->PlaysSamples()) return;
    // Clips are loaded under their library index, the same number Start later hands to the device.
    for (int i = 0; i < SoundLibrary::Count(); ++i) device_->Load(i, SoundLibrary::Clip(i));
}

bool Audio::RecordTo(const std::string& wavPath, std::string& error) {
    auto recorder = OpenRecorder(kVoices + kMusicVoices, wavPath, error);
    // On failure the present device stays in use and its sounds play on.
    if (!recorder) return false;
    UseDevice(std::move(recorder));
    return true;
}

void Audio::UseDevice(std::unique_ptr<AudioDevice> device) {
    // The stops must reach the old device, so they come before the move. StopMusic leaves
    // wantedMusic_ alone, which is how the loop can start again below, at full gain since the fade
    // is 0.
    StopMusic();
    for (int v = 0; v < kVoices; ++v)
        if (voices_[v].sound >= 0) device_->Stop(v);
    voices_ = {};
    device_ = std::move(device);
    LoadAll();
    if (wantedMusic_ >= 0 && enabled_[1]) StartMusic(0.0f, false);
}

// The library index of the sound of that name in the group; -1, logged, when there is none.
int Audio::Find(std::string_view name, SoundGroup group) {
    int sound = SoundLibrary::Find(name);
    if (sound >= 0 && SoundLibrary::At(sound).group == group) return sound;
    Log::Error("no " + std::string(group == SoundGroup::Music ? "music" : "sound effect") + " named \"" +
               std::string(name) + "\"");
    return -1;
}

void Audio::Play(std::string_view name) {
    Audio* audio = Current();
    if (!audio || !audio->enabled_[0]) return;
    if (int sound = Find(name, SoundGroup::Effects); sound >= 0) {
        const float spread = SoundLibrary::At(sound).pitchVariation;
        // A variation of 0.1 gives a pitch from 0.9 to 1.1. Nothing is drawn for an unknown name
        // or while effects are off.
        audio->Start(sound, 1.0f + audio->pitches_.Range(-spread, spread));
    }
}

void Audio::Play(std::string_view name, float pitch) {
    Audio* audio = Current();
    if (!audio || !audio->enabled_[0]) return;
    if (int sound = Find(name, SoundGroup::Effects); sound >= 0) audio->Start(sound, pitch);
}

void Audio::Start(int sound, float pitch) {
    int v = FreeVoice();
    if (voices_[v].sound >= 0) device_->Stop(v);
    const SoundDefinition& d = SoundLibrary::At(sound);
    // A higher pitch plays through the clip sooner: 2 s at pitch 2 hold the voice for 1 s. The
    // floor of 0.01 keeps the division clear of zero and negative pitches.
    voices_[v] = {sound, d.volume, SoundLibrary::Seconds(sound) / std::max(pitch, 0.01f), ++starts_};
    device_->Start(v, sound, d.volume * GroupGain(SoundGroup::Effects), pitch, false);
    Trace::Event("sound").Str("name", d.name).Str("group", EnumName(SoundGroup::Effects)).Emit();
}

// A free voice, else the quietest busy one, the oldest of equals.
int Audio::FreeVoice() const {
    int best = 0;
    for (int v = 0; v < kVoices; ++v) {
        const Voice& voice = voices_[v];
        if (voice.sound < 0) return v;
        const Voice& b = voices_[best];
        // Gains are compared before the group's volume, so the choice does not depend on the
        // player's setting; a lower start number is older.
        if (voice.gain < b.gain || (voice.gain == b.gain && voice.started < b.started)) best = v;
    }
    return best;
}

int Audio::VoicesPlaying() const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.sound >= 0; }));
}

void Audio::PlayMusic(std::string_view name, float fadeSeconds) {
    Audio* audio = Current();
    if (!audio) return;
    int sound = Find(name, SoundGroup::Music);
    if (sound < 0 || sound == audio->wantedMusic_) return;
    // Noted even while music is off, so that SetEnabled can start this loop later.
    audio->wantedMusic_ = sound;
    if (audio->enabled_[1]) audio->StartMusic(fadeSeconds, true);
}

std::string_view Audio::Music() const {
    return wantedMusic_ >= 0 ? std::string_view(SoundLibrary::At(wantedMusic_).name) : std::string_view();
}

// The wanted loop fades in on a voice of its own while the others fade out.
void Audio::StartMusic(float fadeSeconds, bool traced) {
    const SoundDefinition& d = SoundLibrary::At(wantedMusic_);
    if (traced) Trace::Event("sound").Str("name", d.name).Str("group", EnumName(SoundGroup::Music)).Emit();
    // A fade of 2 s changes the gain by 0.5 per second; without a fade the rate is large enough to
    // finish in one ordinary frame.
    const float rate = fadeSeconds > 0 ? 1.0f / fadeSeconds : 1e9f;
    // -1 means no free voice found yet, -2 that the wanted loop already has a voice and needs no
    // new one.
    int free = -1;
    for (int m = 0; m < kMusicVoices; ++m) {
        MusicVoice& voice = music_[m];
        if (voice.sound == wantedMusic_) {
            voice.target = 1.0f, voice.rate = rate;  // fading out: fade it back in
            free = -2;
        } else {
            voice.target = 0.0f, voice.rate = rate;
            if (voice.sound < 0 && free == -1) free = m;
        }
    }
    if (free == -2) return;
    if (free < 0) {  // both busy: the quieter one gives way at once
        // Happens when a third loop is asked for while two are still crossfading. The comparison
        // relies on there being exactly two music voices.
        free = music_[0].gain <= music_[1].gain ? 0 : 1;
        device_->Stop(kVoices + free);
    }
    const float start = fadeSeconds > 0 ? 0.0f : 1.0f;
    music_[free] = {wantedMusic_, start, 1.0f, rate};
    device_->Start(kVoices + free, wantedMusic_, start * d.volume * GroupGain(SoundGroup::Music), 1.0f, true);
}

void Audio::StopMusic() {
    for (int m = 0; m < kMusicVoices; ++m)
        if (music_[m].sound >= 0) {
            device_->Stop(kVoices + m);
            // Resetting the entry sets sound to -1, which marks the voice as free.
            music_[m] = {};
        }
}

void Audio::SetEnabled(SoundGroup group, bool on) {
    Audio* audio = Current();
    if (!audio) return;
    const int g = static_cast<int>(group);
    // Without this, switching music on twice would trace the loop again and change its fade.
    if (audio->enabled_[g] == on) return;
    audio->enabled_[g] = on;
    if (group == SoundGroup::Effects) {
        for (int v = 0; v < kVoices; ++v)
            if (!on && audio->voices_[v].sound >= 0) {
                audio->device_->Stop(v);
                audio->voices_[v] = {};
            }
    } else if (!on) {
        // Music stops at once, without a fade, but stays wanted; switching it on again fades it in
        // over half a second.
        audio->StopMusic();
    } else if (audio->wantedMusic_ >= 0) {
        audio->StartMusic(0.5f, true);
    }
}

bool Audio::IsEnabled(SoundGroup group) {
    Audio* audio = Current();
    return audio && audio->enabled_[static_cast<int>(group)];
}

void Audio::SetVolume(SoundGroup group, float volume) {
    if (Audio* audio = Current()) {
        audio->volume_[static_cast<int>(group)] = std::clamp(volume, 0.0f, 1.0f);
        audio->ApplyVolumes();
    }
}

float Audio::GroupGain(SoundGroup group) const { return volume_[static_cast<int>(group)]; }

void Audio::ApplyVolumes() {
    for (int v = 0; v < kVoices; ++v)
        if (voices_[v].sound >= 0) device_->SetGain(v, voices_[v].gain * GroupGain(SoundGroup::Effects));
    for (int m = 0; m < kMusicVoices; ++m)
        if (music_[m].sound >= 0)
            device_->SetGain(kVoices + m,
                             music_[m].gain * SoundLibrary::At(music_[m].sound).volume * GroupGain(SoundGroup::Music));
}

// Effects end by their length, in real time; the music's fades step on.
void Audio::EndFrame() {
    const float dt = Time::unscaledDeltaTime();
    for (int v = 0; v < kVoices; ++v) {
        Voice& voice = voices_[v];
        // The device gets no Stop here: effects are started without looping and end there by
        // themselves.
        if (voice.sound >= 0 && (voice.left -= dt) <= 0.0f) voice = {};
    }
    for (int m = 0; m < kMusicVoices; ++m) {
        MusicVoice& voice = music_[m];
        if (voice.sound < 0 || voice.gain == voice.target) continue;
        const float step = voice.rate * dt;
        // The clamp to the target keeps a long frame from overshooting, and lets the fade end on
        // exactly the value tested above.
        voice.gain = voice.gain < voice.target ? std::min(voice.target, voice.gain + step)
                                               : std::max(voice.target, voice.gain - step);
        // The target is tested too, because a loop that is fading in also begins at gain 0 and
        // must not be stopped.
        if (voice.gain <= 0.0f && voice.target <= 0.0f) {
            device_->Stop(kVoices + m);
            voice = {};
        } else {
            device_->SetGain(kVoices + m,
                             voice.gain * SoundLibrary::At(voice.sound).volume * GroupGain(SoundGroup::Music));
        }
    }
    // Comes last, so the device moves on with this frame's gains already set.
    device_->Advance(dt);
}

void Audio::Shutdown() {
    if (!device_) return;
    StopMusic();
    for (int v = 0; v < kVoices; ++v)
        if (voices_[v].sound >= 0) device_->Stop(v);
    voices_ = {};
    // The null device takes over, so later calls still have a device to talk to and a second
    // Shutdown, from the destructor, does no harm.
    device_ = std::make_unique<AudioDevice>();
}

}  // namespace dt
