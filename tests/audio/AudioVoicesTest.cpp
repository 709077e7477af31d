// The audio layer's voices: every start traced with its group and nothing
// while a group is off; a full set of voices gives way to the quietest, then
// the oldest; music crossfades; pitch varies without touching the game's
// random sequence; a recording holds exactly the frames' length of sound.
#include "platform/audio/Audio.h"
#include "platform/audio/WavFile.h"
#include "platform/core/Random.h"
#include "tests/services/TraceLines.h"
#include "tests/support/TestEngine.h"

#include <filesystem>
#include <map>

using namespace dt;

namespace {

// What the voices were told, one record a voice.
struct DeviceLog {
    // The defaults matter to readers too: looking up an unknown voice with [] adds a record with
    // no sound and zero gain, so absence is tested with count().
    struct VoiceState {
        int sound = -1;
        float gain = 0.0f, pitch = 1.0f;
    };
    std::map<int, VoiceState> voices;
    std::vector<int> stopped;
    // Grows by one with each Start and is left alone by Stop, so its size also counts the starts
    // the device was asked for.
    std::vector<float> pitches;
};

class LoggingDevice : public AudioDevice {
public:
    // The log is kept by reference because the device is handed over to the audio layer, while the
    // test goes on reading the log; the log must outlive the device.
    explicit LoggingDevice(DeviceLog& log) : log_(log) {}
    void Start(int voice, int sound, float gain, float pitch, bool) override {
        log_.voices[voice] = {sound, gain, pitch};
        log_.pitches.push_back(pitch);
    }
    void SetGain(int voice, float gain) override { log_.voices[voice].gain = gain; }
    void Stop(int voice) override {
        log_.voices.erase(voice);
        log_.stopped.push_back(voice);
    }

private:
    DeviceLog& log_;
};

// Tests that wait for effects to end wait 1.1 s, just past this length.
const SoundRecipe kOneSecond{{.length = 1.0f}};
// Eight beats at 120 a minute give a loop of 4 s.
const Score kSong{.bpm = 120, .beats = 8, .parts = {{Instrument{}, "C4 E4 G4"}}};
const SoundDefinitions kTestSounds({
    {.name = "test.loud", .volume = 1.0f, .recipe = kOneSecond},
    {.name = "test.quiet", .volume = 0.3f, .recipe = kOneSecond},
    {.name = "test.wobbly", .volume = 0.8f, .pitchVariation = 0.05f, .recipe = kOneSecond},
    {.name = "test.songA", .group = SoundGroup::Music, .volume = 0.5f, .score = kSong},
    {.name = "test.songB", .group = SoundGroup::Music, .volume = 0.5f, .score = kSong},
});

class AudioVoices : public test::EngineTest {
protected:
    // The device can only be set once MakeEngine has made the audio layer, and a new engine needs
    // a new device.
    void SetUp() override {
        EngineTest::SetUp();
        MakeEngine();
        Audio::Current()->UseDevice(std::make_unique<LoggingDevice>(device));
    }
    DeviceLog device;
};

}  // namespace

// Six requests and switches leave three traced starts: the loud effect, song A, and song B. The
// repeat of A, and the effect played while its group is off, leave no line.
TEST_F(AudioVoices, EveryStartIsTracedWithItsGroupAndNothingWhileTheGroupIsOff) {
    test::TraceLines trace;
    Audio::Play("test.loud");
    Audio::PlayMusic("test.songA", 0.0f);
    Audio::PlayMusic("test.songA", 0.0f);  // already playing: no new start
    Audio::SetEnabled(SoundGroup::Effects, false);
    Audio::Play("test.loud");
    Audio::SetEnabled(SoundGroup::Music, false);
    // The effect stopped when Effects went off, and song A when Music did.
    EXPECT_TRUE(device.voices.empty()) << "switching a group off silences what it plays";
    Audio::PlayMusic("test.songB");
    Audio::SetEnabled(SoundGroup::Music, true);  // the loop asked for meanwhile starts

    auto sounds = trace.Of("sound");
    ASSERT_EQ(sounds.size(), 3u);
    EXPECT_EQ(sounds[0]["name"], "test.loud");
    EXPECT_EQ(sounds[0]["group"], "Effects");
    EXPECT_EQ(sounds[1]["name"], "test.songA");
    EXPECT_EQ(sounds[1]["group"], "Music");
    EXPECT_EQ(sounds[2]["name"], "test.songB");
    // Song B is playing by now, yet the count is 0: it covers effect voices only, and the loud
    // effect was stopped with its group.
    EXPECT_EQ(Audio::Current()->VoicesPlaying(), 0);
}

// Voices are handed out from 0 upwards, so a voice's number tells when it was first filled: loud
// sounds on 0 to 7, the quiet one on 8, loud ones on the rest.
TEST_F(AudioVoices, AFullSetOfVoicesGivesWayToTheQuietestThenTheOldest) {
    const int loud = SoundLibrary::Find("test.loud"), quiet = SoundLibrary::Find("test.quiet");
    for (int i = 0; i < 8; ++i) Audio::Play("test.loud");
    Audio::Play("test.quiet");  // voice 8
    // 8 loud and 1 quiet are playing, so kVoices - 9 more fill the set exactly and nothing has to
    // be stopped yet.
    for (int i = 0; i < Audio::kVoices - 9; ++i) Audio::Play("test.loud");
    ASSERT_EQ(Audio::Current()->VoicesPlaying(), Audio::kVoices);
    EXPECT_TRUE(device.stopped.empty());

    Audio::Play("test.loud");
    ASSERT_EQ(device.stopped, std::vector<int>{8}) << "the quiet one gives way first";
    EXPECT_EQ(device.voices[8].sound, loud);
    // Voice 8 was refilled a moment ago and is now the youngest. With all equally loud, age
    // decides, and voice 0 has played longest.
    Audio::Play("test.loud");
    EXPECT_EQ(device.stopped.back(), 0) << "then the oldest of the equally loud";
    EXPECT_EQ(Audio::Current()->VoicesPlaying(), Audio::kVoices);
    for (auto& [voice, state] : device.voices) EXPECT_NE(state.sound, quiet);

    Seconds(1.1);  // every sound has played out
    EXPECT_EQ(Audio::Current()->VoicesPlaying(), 0);
    Audio::Play("test.quiet");
    EXPECT_EQ(Audio::Current()->VoicesPlaying(), 1);
}

TEST_F(AudioVoices, MusicCrossfadesAndTheOldLoopStops) {
    // Music has two voices of its own, numbered right after the effects' 0 to kVoices - 1; a
    // crossfade uses both.
    const int musicVoice = Audio::kVoices;
    Audio::PlayMusic("test.songA", 0.0f);
    // A fade of zero seconds starts the loop at its full volume of 0.5.
    EXPECT_FLOAT_EQ(device.voices[musicVoice].gain, 0.5f);
    Audio::PlayMusic("test.songB", 1.0f);
    Seconds(0.5);
    // Half way through the one-second fade each song is at half of its 0.5, so 0.25; the tolerance
    // allows for the fade moving in whole frames.
    EXPECT_NEAR(device.voices[musicVoice].gain, 0.25f, 0.02f);
    EXPECT_NEAR(device.voices[musicVoice + 1].gain, 0.25f, 0.02f);
    Audio::SetVolume(SoundGroup::Music, 0.5f);
    // Song volume 0.5, fade 0.5 and group volume 0.5 multiply to 0.125, with no frame run in
    // between.
    EXPECT_NEAR(device.voices[musicVoice + 1].gain, 0.125f, 0.02f) << "the group's volume applies at once";
    // 0.5 s and 0.6 s make 1.1 s, past the end of the fade, so song B is left at 0.5 * 0.5 = 0.25.
    Seconds(0.6);
    EXPECT_EQ(device.voices.count(musicVoice), 0u) << "the faded loop stopped";
    EXPECT_FLOAT_EQ(device.voices[musicVoice + 1].gain, 0.25f);
    EXPECT_EQ(Audio::Current()->Music(), "test.songB");
}

TEST_F(AudioVoices, PitchVariesWithinItsRangeAndLeavesTheGameSequenceAlone) {
    for (int i = 0; i < 40; ++i) Audio::Play("test.wobbly");
    // Drawn after 40 plays here, but before any play in the second engine below. The two draws can
    // only be equal if playing takes nothing from the game's sequence.
    const float gameDraw = Random::value();
    const std::vector<float> first = device.pitches;
    float low = 2.0f, high = 0.0f;
    for (float p : first) low = std::min(low, p), high = std::max(high, p);
    // A variation of 0.05 around pitch 1 allows 0.95 to 1.05; the spread checked below shows that
    // the range is really used.
    EXPECT_GE(low, 0.95f);
    EXPECT_LE(high, 1.05f);
    EXPECT_GT(high - low, 0.03f) << "repeats differ";

    MakeEngine();  // the same seed again
    // The log belongs to the fixture and lives on across engines, so the first run's pitches must
    // go before the second run is compared with them.
    device.pitches.clear();
    Audio::Current()->UseDevice(std::make_unique<LoggingDevice>(device));
    EXPECT_EQ(Random::value(), gameDraw) << "sounds draw from a stream of their own";
    for (int i = 0; i < 40; ++i) Audio::Play("test.wobbly");
    EXPECT_EQ(device.pitches, first) << "the same seed gives the same pitches";
}

// Sound is mixed by game frames and not by the wall clock: 60 frames of 1/60 s give 48000 samples
// for each of two channels at 2 bytes, 192000 bytes after the 44-byte header.
TEST_F(AudioVoices, ARecordingHoldsEachFramesLengthOfTheMix) {
    const std::string wav = data_->path() + "/run.wav";
    std::string error;
    ASSERT_TRUE(Audio::Current()->RecordTo(wav, error)) << error;
    EXPECT_TRUE(Audio::Current()->PlaysSamples());
    Audio::Play("test.loud");
    Frames(60);
    // The engine goes before the file is read, so that the recording is finished and its size
    // final.
    DestroyEngine();
    const std::string bytes = test::ReadFile(wav);
    ASSERT_EQ(bytes.size(), 44u + 48000 * 2 * 2) << "one second of 48 kHz stereo";
    int loudest = 0;
    // Samples are 16-bit with the low byte first. Both bytes pass through uint8_t, since a signed
    // char of 0x80 or more would spread its sign over the high byte: 0x80 0xFF must give 0xFF80,
    // which is -128.
    for (size_t i = 44; i + 1 < bytes.size(); i += 2)
        loudest = std::max(loudest, std::abs(static_cast<int16_t>((static_cast<uint8_t>(bytes[i + 1]) << 8) |
                                                                 static_cast<uint8_t>(bytes[i]))));
    EXPECT_GT(loudest, 1000) << "the sound is in it";
}

// Coming back to a loop that is still fading out turns its fade round on the voice it has, without
// a start on the device. The trace still gets a line, so it shows three starts where the device
// saw two.
TEST_F(AudioVoices, ALoopAskedForAgainWhileFadingOutFadesBackInAndIsTraced) {
    test::TraceLines trace;
    Audio::PlayMusic("test.songA", 0.0f);
    Audio::PlayMusic("test.songB", 1.0f);
    Seconds(0.5);
    Audio::PlayMusic("test.songA", 1.0f);
    EXPECT_EQ(device.pitches.size(), 2u) << "no third start: A was still playing";
    // 1.1 s outlasts the one-second fade: A is back at its full 0.5 on the first music voice, and
    // B's voice is gone.
    Seconds(1.1);
    EXPECT_FLOAT_EQ(device.voices[Audio::kVoices].gain, 0.5f);
    EXPECT_EQ(device.voices.count(Audio::kVoices + 1), 0u);
    std::vector<std::string> names;
    for (auto& line : trace.Of("sound")) names.push_back(line["name"]);
    EXPECT_EQ(names, (std::vector<std::string>{"test.songA", "test.songB", "test.songA"}));
}
