// 300 dynamic boxes dropped onto the ground, settling and then at rest, while
// 50 kinematic boxes circle through 20 triggers: the time of one physics step
// and the heap allocations a step makes once everything rests; and a ray cast
// into the resting pile.
#include "bench/support/AllocationCounter.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/Registry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/GroundPlane.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <utility>
#include <vector>

// Bullet allocates with malloc, not operator new: count malloc as well, for
// the allocations of the whole step.
namespace {
std::atomic<uint64_t> g_mallocs{0};
}
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* malloc(size_t size) noexcept {
    g_mallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) noexcept {
    g_mallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) noexcept {
    g_mallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}
}

using namespace dt;

namespace {
constexpr int kDynamic = 300;
constexpr int kKinematic = 50;
constexpr int kTriggers = 20;
constexpr float kRing = 30.0f;  // the kinematic boxes circle well away from the pile
constexpr int kMostSettlingSteps = 2000;

// A game behaviour that listens to every contact moment.
class ContactCounter : public Component {
public:
    static inline uint64_t moments = 0;  // over every counter
    void OnTriggerEnter(Collider&) override { ++moments; }
    void OnTriggerStay(Collider&) override { ++moments; }
    void OnTriggerExit(Collider&) override { ++moments; }
    void OnCollisionEnter(const Collision&) override { ++moments; }
    void OnCollisionStay(const Collision&) override { ++moments; }
    void OnCollisionExit(const Collision&) override { ++moments; }
};
DT_COMPONENT(ContactCounter);

class Arena {
public:
    Arena() : engine_(Config()), scene_(engine_.NewEmptyScene("Bench")) {
        world_ = engine_.GetSystem<PhysicsWorld>();
        GameObject* ground = Make("Ground", Vec3(0.0f));
        ground->AddComponent<GroundPlane>();
        scene_.FinishConstruction(*ground);
        // Ten by ten columns of three, dropped from up to 5 m, a little turned.
        for (int i = 0; i < kDynamic; ++i) {
            int column = i % 100, layer = i / 100;
            Vec3 at((column % 10 - 4.5f) * 1.4f, 1.0f + layer * 1.6f + (column % 3) * 0.2f,
                    (column / 10 - 4.5f) * 1.4f);
            GameObject* o = Make("Crate", at);
            o->transform().SetRotation(math::Euler(0.0f, static_cast<float>(i * 7 % 90), 0.0f));
            o->AddComponent<RigidBody>();
            o->AddComponent<BoxCollider>();
            o->AddComponent<ContactCounter>();
            scene_.FinishConstruction(*o);
        }
        for (int i = 0; i < kTriggers; ++i) {
            GameObject* o = Make("Trigger", RingPoint(i * 2 * math::kPi / kTriggers));
            auto* box = o->AddComponent<BoxCollider>();
            box->SetSize(Vec3(2.0f));
            box->SetTrigger(true);
            o->AddComponent<ContactCounter>();
            scene_.FinishConstruction(*o);
        }
        for (int i = 0; i < kKinematic; ++i) {
            GameObject* o = Make("Mover", RingPoint(i * 2 * math::kPi / kKinematic));
            o->AddComponent<RigidBody>()->SetKinematic(true);
            o->AddComponent<BoxCollider>()->SetSize(Vec3(0.8f));
            o->AddComponent<ContactCounter>();
            scene_.FinishConstruction(*o);
            movers_.push_back(o);
        }
    }

    // Moves the kinematic boxes a little along the ring, then times one step.
    double Step() {
        ++steps_;
        for (size_t i = 0; i < movers_.size(); ++i)
            movers_[i]->transform().SetPosition(
                RingPoint(static_cast<float>(i) * 2 * math::kPi / kKinematic + steps_ * 0.01f));
        uint64_t mallocs = g_mallocs.load();
        bench::AllocationScope allocations;
        auto start = std::chrono::steady_clock::now();
        world_->FixedStep(Time::fixedDeltaTime());
        auto end = std::chrono::steady_clock::now();
        allocations_ += allocations.count();
        mallocs_ += g_mallocs.load() - mallocs;
        return std::chrono::duration<double>(end - start).count();
    }
    // Heap allocations made by the steps since the last call.
    uint64_t TakeAllocations() { return std::exchange(allocations_, 0); }
    uint64_t TakeMallocs() { return std::exchange(mallocs_, 0); }

    // Steps until every dynamic box sleeps; the time those steps took.
    double Settle() {
        double seconds = Step();
        while (steps_ < kMostSettlingSteps && !AtRest()) seconds += Step();
        return seconds;
    }
    bool AtRest() const { return world_->AwakeBodyCount() == 0; }
    int Awake() const { return world_->AwakeBodyCount(); }
    int steps() const { return steps_; }

private:
    static EngineConfig Config() {
        EngineConfig config;
        config.dataDir = (std::filesystem::temp_directory_path() / "dinothaw-bench").string();
        config.quiet = true;
        return config;
    }
    static Vec3 RingPoint(float angle) { return Vec3(std::cos(angle) * kRing, 1.0f, std::sin(angle) * kRing); }
    GameObject* Make(const char* name, const Vec3& at) {
        GameObject* o = scene_.CreateObject(name);
        o->transform().SetPosition(at);
        return o;
    }

    Engine engine_;
    Scene& scene_;
    PhysicsWorld* world_ = nullptr;
    std::vector<GameObject*> movers_;
    int steps_ = 0;
    uint64_t allocations_ = 0, mallocs_ = 0;
};

void BM_StepWhileSettling(benchmark::State& state) {
    double seconds = 0.0;
    int steps = 0, settled = 0;
    for (auto _ : state) {
        Arena arena;
        double run = arena.Settle();
        state.SetIterationTime(run);
        seconds += run;
        steps += arena.steps();
        settled += arena.AtRest();
    }
    state.counters["mean_step_ms"] = seconds * 1e3 / steps;
    state.counters["steps_to_rest"] = static_cast<double>(steps) / static_cast<double>(state.iterations());
    state.counters["runs_at_rest"] = settled;
}
BENCHMARK(BM_StepWhileSettling)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_StepAtRest(benchmark::State& state) {
    Arena arena;
    arena.Settle();
    for (int n = 0; n < 100; ++n) arena.Step();  // let the pools and lists reach their size
    arena.TakeAllocations();
    arena.TakeMallocs();

    uint64_t moments = ContactCounter::moments;
    double seconds = 0.0;
    int steps = 0;
    for (auto _ : state) {
        double t = arena.Step();
        state.SetIterationTime(t);
        seconds += t;
        ++steps;
    }
    state.counters["mean_step_ms"] = seconds * 1e3 / steps;
    state.counters["allocations_per_step"] = static_cast<double>(arena.TakeAllocations()) / steps;
    state.counters["mallocs_per_step"] = static_cast<double>(arena.TakeMallocs()) / steps;
    state.counters["awake_bodies"] = arena.Awake();
    state.counters["trigger_moments_per_step"] = static_cast<double>(ContactCounter::moments - moments) / steps;
}
BENCHMARK(BM_StepAtRest)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A ray down into the pile, as game code casts every step.
void BM_RaycastIntoThePile(benchmark::State& state) {
    Arena arena;
    arena.Settle();
    RaycastHit hit;
    Physics::Raycast(Vec3(0.3f, 10.0f, 0.2f), Vec3(0, -1, 0), hit);
    uint64_t mallocs = g_mallocs.load();
    int hits = 0;
    for (auto _ : state) hits += Physics::Raycast(Vec3(0.3f, 10.0f, 0.2f), Vec3(0, -1, 0), hit, 20.0f, Physics::kAllLayers);
    state.counters["mallocs_per_ray"] =
        static_cast<double>(g_mallocs.load() - mallocs) / static_cast<double>(state.iterations());
    state.counters["hit"] = hits > 0;
}
BENCHMARK(BM_RaycastIntoThePile)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
