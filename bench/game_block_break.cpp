// The frame in which an ice block breaks, against the frame before it. The
// play scene and its test level load as in the game; the character stands in
// front of a block that its next hit breaks, and digs. The breaking hit waits
// on the main thread for the block's pieces (cut while the level loaded),
// blows them apart and releases the block's cubes, all within one frame; the
// goal is at most 1 ms more than the frame before. Heap allocations of the
// breaking frame are counted too.
#include "bench/support/AllocationCounter.h"
#include "game/flow/GameManager.h"
#include "game/levels/LevelManager.h"
#include "game/player/Player.h"
#include "platform/core/Engine.h"
#include "platform/data/SceneManager.h"
#include "platform/fracture/FractureGeometry.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

using namespace dt;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Loads the play scene with the test level (spawned at the first frame, so
// the list can still be swapped) and lets the worker threads cut every
// block's pieces, as the opening of a level does; then, in Play, puts the
// character 1.2 in front of IceBlock00, facing it, with the block one hit
// from breaking.
GameObject* DigReady(Engine& engine) {
    if (!engine.scenes().LoadSceneNow("Play")) return nullptr;
    std::string error;
    TemplateRef testLevel = Assets::LoadTemplate("levels/TestLevel.json", error);
    if (!testLevel || !GameManager::Instance()) return nullptr;
    GameManager::Instance()->levelManager()->levels = {testLevel};
    for (int i = 0; i < 30; ++i) engine.Tick(kFrame);
    GameManager* gm = GameManager::Instance();
    GameObject* block = engine.activeScene()->FindByPath("TestLevel/IceBlock00");
    if (!gm || !gm->player || !block) return nullptr;
    gm->SetState(GameState::Play);
    block->GetComponent<FractureGeometry>()->health = 1;
    Transform& character = gm->player->transform();
    Vec3 ahead = block->transform().position();
    ahead.y = character.position().y;
    character.SetPosition(ahead - Vec3(1.2f, 0.0f, 0.0f));
    character.LookAt(ahead);
    return block;
}

void BM_BlockBreakFrame(benchmark::State& state) {
    EngineConfig config;
    config.assetsDir = DT_GAME_ASSETS;
    config.dataDir = (std::filesystem::temp_directory_path() / "dinothaw-bench").string();
    config.quiet = true;
    Engine engine(config);
    double before = 0.0, breaking = 0.0;
    uint64_t allocations = 0;
    for (auto _ : state) {
        GameObject* block = DigReady(engine);
        if (!block) {
            state.SkipWithError("the play scene, its character or TestLevel/IceBlock00 is missing");
            break;
        }
        double previous = 0.0, broke = -1.0;
        for (int f = 0; f < 600 && broke < 0.0; ++f) {
            bench::AllocationScope scope;
            auto start = std::chrono::steady_clock::now();
            engine.Tick(kFrame);
            double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (block->activeSelf()) {
                previous = took;
            } else {
                broke = took;
                allocations += scope.count();
            }
        }
        if (broke < 0.0) {
            state.SkipWithError("the block never broke");
            break;
        }
        state.SetIterationTime(broke);
        before += previous;
        breaking += broke;
    }
    double n = static_cast<double>(state.iterations());
    if (n > 0) {
        state.counters["before_ms"] = 1e3 * before / n;
        state.counters["break_ms"] = 1e3 * breaking / n;
        state.counters["extra_ms"] = 1e3 * (breaking - before) / n;
        state.counters["break_allocs"] = static_cast<double>(allocations) / n;
    }
}
BENCHMARK(BM_BlockBreakFrame)->UseManualTime()->Iterations(20)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
