// One frame of the engine with 1,000 idle components and 100 running timed
// sequences, and the heap allocations such a frame makes.
#include "bench/support/AllocationCounter.h"
#include "platform/core/Engine.h"
#include "platform/data/Registry.h"

#include <benchmark/benchmark.h>

#include <filesystem>

using namespace dt;

namespace {
class Idle : public Component {
public:
    // Handing `this` to DoNotOptimize keeps the otherwise empty body from being optimised away.
    void Update() override { benchmark::DoNotOptimize(this); }
};
DT_COMPONENT(Idle);

class Ticker : public Component {
public:
    int ticks = 0;
    Sequence Tick() {
        // The loop has no exit, so a started sequence doesn't end by itself and goes on through
        // warm-up and timing. A wait of 0.05 s spans about three frames of 1/60 s, so in many
        // frames a sequence only waits.
        for (;;) {
            co_await Wait(0.05);
            ++ticks;
        }
    }
};
DT_COMPONENT(Ticker);

void BM_FrameWithIdleComponentsAndSequences(benchmark::State& state) {
    EngineConfig config;
    config.dataDir = (std::filesystem::temp_directory_path() / "dinothaw-bench").string();
    config.quiet = true;
    Engine engine(config);
    Scene& scene = engine.NewEmptyScene("Bench");
    for (int i = 0; i < 1000; ++i) {
        GameObject* o = scene.CreateObject("Idle" + std::to_string(i));
        o->AddComponent<Idle>();
        // Objects 0 to 99 carry both components: 1,000 Idle and 100 Ticker in all.
        if (i < 100) o->AddComponent<Ticker>();
        scene.FinishConstruction(*o);
    }
    // GetComponent gives null for the 900 objects without a Ticker, hence the test.
    for (auto& o : scene.objects())
        if (auto* t = o->GetComponent<Ticker>()) t->Tick();
    for (int i = 0; i < 120; ++i) engine.Tick(1.0f / 60.0f);  // warm up pools and lists

    // Opened only after the set-up and the 120 warm-up frames, so that their allocations stay out
    // of the average.
    bench::AllocationScope allocations;
    uint64_t frames = 0;
    for (auto _ : state) {
        engine.Tick(1.0f / 60.0f);
        ++frames;
    }
    state.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations.count()) / static_cast<double>(frames));
    state.counters["running_sequences"] = static_cast<double>(engine.sequences().RunningCount());
}
BENCHMARK(BM_FrameWithIdleComponentsAndSequences)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
