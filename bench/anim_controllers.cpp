// 200 animated characters, each a controller with two looping states of five
// tracks (position, scale, a child's rotation, a float and a colour field),
// cross-fading between them and firing footstep events: the cost of the
// animation moment per frame, and the heap allocations it makes (none allowed).
#include "bench/support/AllocationCounter.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/data/Registry.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The animation's target. The names given in Reflect are the ones the clips use in
// "Glow.intensity", "Glow.color" and the event function "Footstep", so they must change together.
class Glow : public dt::Component {
public:
    float intensity = 0.0f;
    dt::Color color;
    int steps = 0;
    void Footstep() { ++steps; }
    static void Reflect(dt::Fields<Glow>& f) {
        f.Field("intensity", &Glow::intensity).Field("color", &Glow::color).Op("Footstep", &Glow::Footstep);
    }
};

constexpr int kCharacters = 200;

// Builds one clip's JSON, with length setting the key times and reach the size of the motion. Run,
// with 0.6 and 1.0, is at [0, 0.2, 1] at 0.3, swings the arm from -30 to 30 degrees and back, and
// steps at 0.15 and 0.45. The arguments must follow the order of the placeholders exactly.
std::string Clip(const char* name, float length, float reach) {
    char text[2048];
    std::snprintf(text, sizeof text, R"({"name": "%s", "length": %g, "loop": true, "tracks": [
        {"property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": %g, "value": [0, %g, %g]},
                                          {"time": %g, "value": [0, 0, 0]}]},
        {"property": "scale", "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": %g, "value": [1, 1.1, 1]},
                                       {"time": %g, "value": [1, 1, 1]}]},
        {"path": "Arm", "property": "rotation", "keys": [{"time": 0, "value": [-%g, 0, 0]}, {"time": %g, "value": [%g, 0, 10]},
                                                         {"time": %g, "value": [-%g, 0, 0]}]},
        {"property": "Glow.intensity", "keys": [{"time": 0, "value": 0}, {"time": %g, "value": 1}, {"time": %g, "value": 0}]},
        {"property": "Glow.color", "interpolation": "step", "keys": [{"time": 0, "value": "#ff8080"}, {"time": %g, "value": "#80ff80"}]}
      ], "events": [{"time": %g, "function": "Footstep"}, {"time": %g, "function": "Footstep"}]})",
                  name, length, length / 2, reach * 0.2f, reach, length, length / 2, length, reach * 30, length / 2,
                  reach * 30, length, reach * 30, length / 2, length, length / 2, length * 0.25f, length * 0.75f);
    return text;
}

// Each state's clip name must match a name passed to Clip below. One bool drives both directions,
// so setting run either way starts a transition.
std::string ControllerText() {
    return R"({"parameters": [{"name": "run", "type": "bool"}],
               "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Run", "clip": "Run"}],
               "transitions": [
                 {"from": "Idle", "to": "Run", "conditions": [{"parameter": "run"}], "duration": 0.15},
                 {"from": "Run", "to": "Idle", "conditions": [{"parameter": "run", "is": false}], "duration": 0.15}],
               "clips": [)" +
           Clip("Idle", 1.6f, 0.1f) + ", " + Clip("Run", 0.6f, 1.0f) + "]}";
}

void BM_AnimateControllers(benchmark::State& state) {
    dt::EngineConfig config;
    config.quiet = true;
    config.assetsDir = DT_GAME_ASSETS;
    dt::Engine engine(config);
    std::string error;
    auto controller = dt::AnimatorController::Parse("bench.controller.json", ControllerText(), error);
    // A mistake in the JSON text ends the benchmark with the parser's message before any frame is
    // played.
    if (!controller) {
        state.SkipWithError(error.c_str());
        return;
    }
    dt::Scene& scene = engine.NewEmptyScene("Bench");
    std::vector<dt::Animator*> animators;
    for (int i = 0; i < kCharacters; ++i) {
        dt::GameObject* o = scene.CreateObject("Character" + std::to_string(i));
        scene.CreateObject("Arm", &o->transform());
        o->AddComponent<Glow>();
        auto* a = o->AddComponent<dt::Animator>();
        // The characters share one parsed controller, while the run parameter is set on each
        // animator.
        a->controller = controller;
        scene.FinishConstruction(*o);
        animators.push_back(a);
    }
    dt::AnimationSystem& animation = *engine.GetSystem<dt::AnimationSystem>();
    // This local hides the namespace, but a name before :: is looked up only among namespaces and
    // types, so dt::bench below still works.
    const float dt = 1.0f / 60.0f;
    int frame = 0;
    // At frame 0 the even characters are told to run; at frame 30 the odd ones start and the even
    // ones stop, so transitions in both directions begin on the same frame.
    auto playFrame = [&] {
        // Every half second, half of the characters change between standing and running.
        if (frame % 30 == 0)
            for (int i = 0; i < kCharacters; ++i) animators[static_cast<size_t>(i)]->SetBool("run", (frame / 30 + i) % 2 == 0);
        animation.Animate(dt);
        ++frame;
    };
    // These 120 frames hold four switches, at frames 0, 30, 60 and 90, so buffers that grow on
    // first use can do so before counting starts. The frame number carries on, so the first
    // measured frame is a switch too.
    for (int i = 0; i < 120; ++i) playFrame();  // warm up
    uint64_t allocations = 0;
    for (auto _ : state) {
        // A fresh scope for each frame leaves the setup and the warm-up out of the count.
        dt::bench::AllocationScope scope;
        playFrame();
        allocations += scope.count();
    }
    state.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["tracks"] = kCharacters * 5;
    // The test is on the total, not the average: one allocation in 10,000 frames would show as
    // 0.0001 but still fails the run.
    if (allocations) state.SkipWithError("the animation moment allocated on the heap");
}
// The time reported is for one frame of all the characters together.
BENCHMARK(BM_AnimateControllers)->Unit(benchmark::kMicrosecond);

}  // namespace

DT_COMPONENT(Glow);

BENCHMARK_MAIN();
