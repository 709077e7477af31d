// How long a level takes to load: the play scene read and woken, and its
// first frame, in which the level manager spawns the level that the saved
// progress designates and every ice block's pieces are cut (on the worker
// threads) and laid out. The goal is 50 ms.
//
// Cold: the first load of a run, which reads every template file.
// Warm: the load after a level ends (the scene is loaded anew; the files are
// known already), which is what the player waits for between levels.
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/data/SceneManager.h"
#include "platform/services/PreferenceStore.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

using namespace dt;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

EngineConfig Config() {
    EngineConfig config;
    config.assetsDir = DT_GAME_ASSETS;
    config.dataDir = (std::filesystem::temp_directory_path() / "dinothaw-bench-level-load").string();
    config.quiet = true;
    return config;
}

// The load itself: the scene, then the frame that spawns the level.
bool LoadLevel(Engine& engine, int index) {
    Preferences::SetInt("LevelIndex", index);
    Preferences::SetInt("Level", index + 1);
    if (!engine.scenes().LoadSceneNow("Play")) return false;
    engine.Tick(kFrame);
    return engine.activeScene()->FindByPath("Level" + std::to_string(index + 1)) != nullptr;
}

void BM_LevelLoadCold(benchmark::State& state) {
    const int index = static_cast<int>(state.range(0)) - 1;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>(Config());
        state.ResumeTiming();
        if (!LoadLevel(*engine, index)) {
            state.SkipWithError("the play scene or its level did not load");
            break;
        }
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
}

void BM_LevelLoadWarm(benchmark::State& state) {
    const int index = static_cast<int>(state.range(0)) - 1;
    Engine engine(Config());
    if (!LoadLevel(engine, index)) {
        state.SkipWithError("the play scene or its level did not load");
        return;
    }
    for (auto _ : state) {
        if (!LoadLevel(engine, index)) {
            state.SkipWithError("the play scene or its level did not load");
            break;
        }
    }
}

BENCHMARK(BM_LevelLoadCold)->DenseRange(1, 3)->ArgName("level")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelLoadWarm)->DenseRange(1, 3)->ArgName("level")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
