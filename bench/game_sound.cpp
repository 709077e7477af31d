// The cost of sound in a frame. Goals: a frame that starts 20 effects at once
// (more than there are voices, so some give way) costs under 0.1 ms more than
// one that starts none, with the null device of headless runs and with
// OpenAL mixing for real (its loopback device, which mixes each frame's
// samples on the main thread, so the mixing is in the measured frame too);
// and a steady frame with music playing makes no heap allocation, in an
// empty scene and on the play scene's home panel. The sounds' load cost is
// measured too: rendering every effect and both music loops, as a window's
// first start does (headless runs render nothing).
#include "bench/support/AllocationCounter.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/data/SceneManager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

using namespace dt;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
const char* const kEffects[] = {"ice.hit",     "ice.crack", "ice.crack2",    "ice.burst",  "cube.pop",
                                "cube.lay",    "monster.hit", "cube.knock",  "monster.death", "dino.free",
                                "dino.roar",   "coin.pickup", "coin.tick",   "level.fanfare", "game.over",
                                "chest.open",  "ui.tap",    "ice.hit",       "cube.pop",   "coin.tick"};

EngineConfig Config() {
    EngineConfig config;
    config.assetsDir = DT_GAME_ASSETS;
    config.dataDir = (std::filesystem::temp_directory_path() / "dinothaw-bench-sound").string();
    config.quiet = true;
    return config;
}

// The engine's audio mixing for real, into a recording nobody keeps.
bool MixForReal(benchmark::State& state) {
    std::string error;
    if (Audio::Current()->RecordTo("/dev/null", error)) return true;
    state.SkipWithError(error.c_str());
    return false;
}

void BM_TwentySoundsInOneFrame(benchmark::State& state) {
    Engine engine(Config());
    engine.NewEmptyScene();
    if (state.range(0) == 1 && !MixForReal(state)) return;
    Audio::PlayMusic("music.play", 0.0f);
    double quiet = 0.0, busy = 0.0;
    uint64_t allocations = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        engine.Tick(kFrame);
        auto t1 = std::chrono::steady_clock::now();
        bench::AllocationScope scope;
        for (const char* name : kEffects) Audio::Play(name);
        engine.Tick(kFrame);
        auto t2 = std::chrono::steady_clock::now();
        allocations += scope.count();
        quiet += std::chrono::duration<double, std::milli>(t1 - t0).count();
        busy += std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["frame_ms"] = quiet / n;
    state.counters["frame_with_20_starts_ms"] = busy / n;
    state.counters["extra_ms"] = (busy - quiet) / n;
    state.counters["allocations"] = static_cast<double>(allocations) / n;
    state.counters["voices"] = Audio::Current()->VoicesPlaying();
}
BENCHMARK(BM_TwentySoundsInOneFrame)->ArgName("openal")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A steady frame with the music looping; arg 1: on the play scene's home panel.
void BM_SteadyFrameWithMusic(benchmark::State& state) {
    Engine engine(Config());
    if (!MixForReal(state)) return;
    if (state.range(0) == 1) {
        if (!engine.scenes().LoadSceneNow("Play")) {
            state.SkipWithError("no play scene");
            return;
        }
    } else {
        engine.NewEmptyScene();
        Audio::PlayMusic("music.home", 0.5f);
    }
    for (int i = 0; i < 180; ++i) engine.Tick(kFrame);  // past the fade-in and the panel's pop-ins
    uint64_t allocations = 0;
    for (auto _ : state) {
        bench::AllocationScope scope;
        engine.Tick(kFrame);
        allocations += scope.count();
    }
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / state.iterations();
    state.SetLabel(std::string(Audio::Current()->Music()));
}
BENCHMARK(BM_SteadyFrameWithMusic)->ArgName("play_scene")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Every sound of the game rendered from its recipe or score.
void BM_RenderEverySound(benchmark::State& state) {
    const bool music = state.range(0) == 1;
    size_t samples = 0;
    for (auto _ : state) {
        samples = 0;
        for (int i = 0; i < SoundLibrary::Count(); ++i) {
            const SoundDefinition& d = SoundLibrary::At(i);
            if ((d.group == SoundGroup::Music) != music) continue;
            SoundClip clip = music ? Render(d.score, SoundLibrary::kMusicSampleRate)
                                   : Render(d.recipe, SoundLibrary::kSampleRate);
            samples += clip.samples.size();
            benchmark::DoNotOptimize(clip.samples.data());
        }
    }
    state.counters["kilobytes"] = static_cast<double>(samples * sizeof(int16_t)) / 1024.0;
}
BENCHMARK(BM_RenderEverySound)->ArgName("music")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
