// How long a level takes to load: the play scene read and woken, and its
// first frame, in which the level manager spawns the level that the saved
// progress designates and every ice block's pieces are cut (on the worker
// threads) and laid out. The goal is 20 ms, cold. The warm load also counts its
// heap allocations: the scene built and switched to (the frame that ends a
// level) and its first frame (which spawns the level); with
// DT_BENCH_ALLOCATION_STACKS=N it shows where they come from (see
// bench/support/AllocationCounter.h).
//
// Cold: the first load of a run, which reads every template file.
// Warm: the load after a level ends (the scene is loaded anew; the files are
// known already), which is what the player waits for between levels.
//
// BM_LevelLoadColdAgainstFloor: a cold load and, in the same iteration, its
// floor: a bare read and parse of every file the play scene reaches (the
// scene, every level, template, material, clip and picture it names, and
// theirs): JSON through nlohmann, PNG decoded by stb_image. Process-wide
// caches (the built-in meshes) outlive an engine, so the first cold load of
// the process is timed on its own as well (BM_LevelLoadFirstOfProcess).
#include "bench/support/AllocationCounter.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/data/SceneManager.h"
#include "platform/services/PreferenceStore.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <stb_image.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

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

// Heap allocations of loads, added up.
struct LoadAllocations {
    uint64_t scene = 0;       // built and switched to
    uint64_t firstFrame = 0;  // the level spawned
    bench::AllocationStacks* stacks = nullptr;  // keeps the last load's
};

// The load itself: the scene, then the frame that spawns the level.
bool LoadLevel(Engine& engine, int index, LoadAllocations* allocations = nullptr) {
    Preferences::SetInt("LevelIndex", index);
    Preferences::SetInt("Level", index + 1);
    bench::AllocationStacks* stacks = allocations ? allocations->stacks : nullptr;
    if (stacks) stacks->Restart();
    bench::AllocationScope scene;
    if (!engine.scenes().LoadSceneNow("Play")) return false;
    if (allocations) allocations->scene += scene.count();
    if (stacks) stacks->Keep("level " + std::to_string(index + 1) + ", scene built and switched to");
    if (stacks) stacks->Restart();
    bench::AllocationScope firstFrame;
    engine.Tick(kFrame);
    if (allocations) allocations->firstFrame += firstFrame.count();
    if (stacks) stacks->Keep("level " + std::to_string(index + 1) + ", its first frame");
    return engine.activeScene()->FindByPath("Level" + std::to_string(index + 1)) != nullptr;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every file under assets/ that the play scene names, and the files they name.
std::vector<std::filesystem::path> FilesOfPlay() {
    const std::filesystem::path root = DT_GAME_ASSETS;
    std::vector<std::filesystem::path> files;
    std::set<std::string> seen;
    auto visit = [&](const std::string& name) {
        if (seen.count(name) || !std::filesystem::is_regular_file(root / name)) return;
        seen.insert(name);
        files.push_back(root / name);
    };
    visit("scenes.json");
    visit("scenes/Play.json");
    for (size_t i = 0; i < files.size(); ++i) {
        if (files[i].extension() != ".json") continue;
        std::vector<const nlohmann::json*> open{};
        nlohmann::json doc = nlohmann::json::parse(ReadFile(files[i]), nullptr, false);
        open.push_back(&doc);
        while (!open.empty()) {
            const nlohmann::json* j = open.back();
            open.pop_back();
            if (j->is_string()) visit(j->get<std::string>());
            if (j->is_structured())
                for (const auto& child : *j) open.push_back(&child);
        }
    }
    return files;
}

// The floor: each file read and parsed, nothing built from it.
bool ReadAndParse(const std::vector<std::filesystem::path>& files) {
    bool ok = true;
    for (const auto& file : files) {
        std::string bytes = ReadFile(file);
        if (file.extension() == ".json") {
            ok = !nlohmann::json::parse(bytes, nullptr, false).is_discarded() && ok;
        } else if (file.extension() == ".png") {
            int w = 0, h = 0, channels = 0;
            stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                                    static_cast<int>(bytes.size()), &w, &h, &channels, 4);
            ok = pixels != nullptr && ok;
            stbi_image_free(pixels);
        }
        benchmark::DoNotOptimize(bytes);
    }
    return ok;
}

void BM_LevelLoadFirstOfProcess(benchmark::State& state) {
    for (auto _ : state) {
        auto engine = std::make_unique<Engine>(Config());
        auto start = std::chrono::steady_clock::now();
        if (!LoadLevel(*engine, 2)) {
            state.SkipWithError("the play scene or its level did not load");
            break;
        }
        state.SetIterationTime(SecondsSince(start));
    }
}

void BM_LevelLoadColdAgainstFloor(benchmark::State& state) {
    const int index = static_cast<int>(state.range(0)) - 1;
    const std::vector<std::filesystem::path> files = FilesOfPlay();
    double ours = 0.0, floor = 0.0;
    for (auto _ : state) {
        auto engine = std::make_unique<Engine>(Config());
        auto start = std::chrono::steady_clock::now();
        if (!LoadLevel(*engine, index)) {
            state.SkipWithError("the play scene or its level did not load");
            break;
        }
        const double load = SecondsSince(start);
        engine.reset();
        start = std::chrono::steady_clock::now();
        if (!ReadAndParse(files)) {
            state.SkipWithError("an asset file did not parse");
            break;
        }
        floor += SecondsSince(start);
        ours += load;
        state.SetIterationTime(load);
    }
    const double n = static_cast<double>(state.iterations());
    if (n == 0.0) return;
    std::printf("level %d cold load: ours %.2f ms, bare read and parse of its %zu files %.2f ms, ratio %.2f\n",
                index + 1, ours / n * 1e3, files.size(), floor / n * 1e3, ours / floor);
    state.counters["floor_ms"] = floor / n * 1e3;
    state.counters["ratio_to_floor"] = ours / floor;
    state.counters["files"] = static_cast<double>(files.size());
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
    LoadAllocations allocations;
    const char* wantStacks = std::getenv("DT_BENCH_ALLOCATION_STACKS");
    std::unique_ptr<bench::AllocationStacks> stacks;
    for (auto _ : state) {
        if (wantStacks && *wantStacks) {
            stacks = std::make_unique<bench::AllocationStacks>();
            allocations.stacks = stacks.get();
        }
        if (!LoadLevel(engine, index, &allocations)) {
            state.SkipWithError("the play scene or its level did not load");
            break;
        }
    }
    const double n = static_cast<double>(state.iterations());
    if (n == 0.0) return;
    state.counters["scene_allocs"] = static_cast<double>(allocations.scene) / n;
    state.counters["first_frame_allocs"] = static_cast<double>(allocations.firstFrame) / n;
    if (stacks) stacks->Print(std::atoi(wantStacks), 40);
}

// First: nothing of the process is loaded yet.
BENCHMARK(BM_LevelLoadFirstOfProcess)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelLoadColdAgainstFloor)->Arg(3)->ArgName("level")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelLoadCold)->DenseRange(1, 3)->ArgName("level")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelLoadWarm)->DenseRange(1, 3)->ArgName("level")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
