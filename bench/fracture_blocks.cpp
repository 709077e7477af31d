// Breaking blocks. Preparing the pieces of a level's 40 blocks, from their
// waking to the last hidden piece laid out (on the engine's workers, one a
// core: run with `taskset -c 0,1` for a two-core phone); the fracture call
// that shows one block's pieces, alone and with the push that follows it in
// play; and cutting one mesh on one thread, by shape, with the allocations
// of one cut.
#include "bench/support/AllocationCounter.h"
#include "platform/core/Engine.h"
#include "platform/fracture/FractureGeometry.h"
#include "platform/fracture/MeshFracture.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMesh.h"

#include <benchmark/benchmark.h>

#include <filesystem>

using namespace dt;

namespace {

EngineConfig Config() {
    EngineConfig config;
    config.dataDir = (std::filesystem::temp_directory_path() / "dinothaw-bench").string();
    config.quiet = true;
    return config;
}

// Blocks in rows, each with its own renderer and fracture component; woken as one batch.
std::vector<FractureGeometry*> AddBlocks(Scene& scene, int count, MeshShape shape) {
    std::vector<GameObject*> made;
    std::vector<FractureGeometry*> blocks;
    for (int i = 0; i < count; ++i) {
        GameObject* o = scene.CreateObject("Block" + std::to_string(i));
        o->transform().SetLocalPosition(Vec3(static_cast<float>(i % 8) * 2.0f, 0.5f, static_cast<float>(i / 8) * 2.0f));
        o->AddComponent<MeshRenderer>()->SetShape({shape, Vec3(1.0f)});
        blocks.push_back(o->AddComponent<FractureGeometry>());
        made.push_back(o);
    }
    scene.FinishConstruction(made);
    return blocks;
}

// Runs frames until every block has laid out its hidden root of pieces.
void TickUntilLaidOut(Engine& engine, Scene& scene, size_t blocks) {
    while (scene.Roots().size() < 2 * blocks) engine.Tick(1.0f / 60.0f);
}

void BM_PrepareFortyBlocks(benchmark::State& state) {
    Engine engine(Config());
    const auto shape = static_cast<MeshShape>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Scene& scene = engine.NewEmptyScene("Level");
        state.ResumeTiming();
        AddBlocks(scene, 40, shape);
        TickUntilLaidOut(engine, scene, 40);
    }
    state.SetLabel(std::to_string(WorkerPool::Current().threadCount()) + " workers, " +
                   EnumName(shape) + " blocks of 12 pieces");
}
BENCHMARK(BM_PrepareFortyBlocks)->Arg(static_cast<int>(MeshShape::Box))->Arg(static_cast<int>(MeshShape::RoundedBox))
    ->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FractureCall(benchmark::State& state) {
    Engine engine(Config());
    const int count = static_cast<int>(state.max_iterations);
    for (FractureGeometry* b : AddBlocks(engine.NewEmptyScene("Warm-up"), count, MeshShape::Box)) b->Fracture();
    Scene& scene = engine.NewEmptyScene("Level");
    std::vector<FractureGeometry*> blocks = AddBlocks(scene, count, MeshShape::Box);
    TickUntilLaidOut(engine, scene, blocks.size());
    const bool push = state.range(0) != 0;
    size_t next = 0;
    for (auto _ : state) {
        std::optional<FractureHandle> broken = blocks[next++]->Fracture();
        if (!push) continue;
        // What the breaking hit does next: the push brings every body into the world.
        for (Transform* piece : broken->root()->transform().children())
            piece->gameObject().GetComponent<RigidBody>()->AddExplosionForce(10.0f, piece->position(), 2.0f);
    }
    state.SetLabel(push ? "and an explosion force on every piece" : "the call alone");
}
BENCHMARK(BM_FractureCall)->Arg(0)->Arg(1)->Iterations(200)->Unit(benchmark::kMicrosecond);

void BM_SplitOneBlock(benchmark::State& state) {
    const ShapeSettings shapes[] = {{MeshShape::Box, Vec3(1.0f)},
                                    {MeshShape::RoundedBox, Vec3(1.0f), 0.1f, 12},
                                    {MeshShape::Sphere, Vec3(1.0f), 0.1f, 12}};
    auto mesh = ProceduralMesh::Make(shapes[state.range(0)]);
    FractureSettings settings{static_cast<int>(state.range(1)), FractureShape::Hull};
    uint64_t seed = 1;
    uint64_t allocations = 0;
    for (auto _ : state) {
        bench::AllocationScope scope;
        benchmark::DoNotOptimize(MeshFracture::Split(mesh->positions, mesh->indices, settings, seed++));
        allocations += scope.count();
    }
    state.counters["allocs"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.SetLabel(std::to_string(mesh->indices.size() / 3) + " triangles");
}
BENCHMARK(BM_SplitOneBlock)->ArgsProduct({{0, 1, 2}, {12, 20}})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
