// 2,000 boxes with shadows drawn off-screen at 540 x 960 (the phone's
// portrait size) on whatever EGL gives: with Mesa's llvmpipe and
// LP_NUM_THREADS=2 (the default here, unless set) this is the software
// floor the game must hold 60 frames a second on. Each frame is the whole
// engine frame plus the drawing, finished (glFinish), 100 boxes turning.
#include "bench/support/AllocationCounter.h"
#include "bench/support/OffscreenDrawing.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

using namespace dt;

namespace {

constexpr int kWidth = 540, kHeight = 960, kBoxes = 2000;

void BM_BoxesWithShadows(benchmark::State& state) {
    const int materialCount = static_cast<int>(state.range(0));
    const bool shadows = state.range(1) != 0;
    bench::OffscreenDrawing drawing(state, kWidth, kHeight);
    if (!drawing.ok()) return;
    Renderer& renderer = drawing.renderer();
    RenderTarget& target = drawing.target();
    EngineConfig config;
    config.dataDir = (std::filesystem::temp_directory_path() / "dinothaw-bench").string();
    config.quiet = true;
    Engine engine(config);
    Screen::SetSize(kWidth, kHeight);
    Scene& scene = engine.NewEmptyScene("Boxes");

    GameObject* sun = scene.CreateObject("Sun");
    sun->transform().SetEulerAngles({50, -30, 0});
    Light* light = sun->AddComponent<Light>();
    light->shadowDistance = 60;
    light->shadows = shadows;
    GameObject* cam = scene.CreateObject("Camera");
    cam->transform().SetPosition({0, 38, -30});
    cam->transform().SetEulerAngles({52, 0, 0});
    cam->AddComponent<Camera>();
    std::vector<Asset<Material>> materials;
    for (int m = 0; m < materialCount; ++m) {
        auto mat = std::make_shared<Material>();
        mat->color = Color::FromHex(0x3070e0u + 0x203010u * static_cast<unsigned>(m));
        materials.push_back(mat);
    }
    GameObject* ground = scene.CreateObject("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    auto* groundRenderer = ground->AddComponent<MeshRenderer>();
    groundRenderer->SetShape({MeshShape::Box, Vec3(80, 1, 80)});
    groundRenderer->castShadows = false;  // as a level's floor is set up: it only receives
    std::vector<Transform*> turning;
    for (int i = 0; i < kBoxes; ++i) {
        GameObject* box = scene.CreateObject("Box");
        float x = static_cast<float>(i % 50) - 24.5f, z = static_cast<float>(i / 50) - 19.5f;
        float h = Random::Range(0.4f, 1.6f);
        box->transform().SetPosition({x * 1.3f, h * 0.5f, z * 1.3f});
        box->transform().SetLocalScale({0.8f, h, 0.8f});
        box->transform().SetEulerAngles({0, Random::Range(0.0f, 90.0f), 0});
        auto* r = box->AddComponent<MeshRenderer>();
        r->SetShape({MeshShape::Box, Vec3(1.0f)});
        r->materials = {materials[static_cast<size_t>(i % materialCount)]};
        r->color = Color::Lerp({1, 1, 1, 1}, {1, 0.6f, 0.4f, 1}, Random::Range(0.0f, 1.0f));
        if (i % 20 == 0) turning.push_back(&box->transform());
    }
    for (auto& o : scene.objects()) scene.FinishConstruction(*o);

    uint64_t drawAllocations = 0;
    auto frame = [&] {
        for (Transform* t : turning) t->Rotate(math::kUp, 1.0f, Space::World);
        engine.Tick(1.0f / 60.0f);
        bench::AllocationScope drawn;
        renderer.Draw(target.framebuffer(), kWidth, kHeight);
        glFinish();
        drawAllocations += drawn.count();
    };
    for (int i = 0; i < 30; ++i) frame();  // warm up buffers and the shader cache

    bench::AllocationScope allocations;
    drawAllocations = 0;
    uint64_t frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = renderer.stats().drawCalls;
    state.counters["shadow_draw_calls"] = renderer.stats().shadowDrawCalls;
    state.counters["surfaces"] = renderer.stats().instances;
    state.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations.count()) / static_cast<double>(frames));
    state.counters["draw_allocations"] = static_cast<double>(drawAllocations);
    state.SetLabel(drawing.context().Description());
}
// Arguments: how many materials the boxes share (1: one instanced batch), and
// shadows on (the case that counts) or off (to see what the shadow map costs).
BENCHMARK(BM_BoxesWithShadows)
    ->Args({1, 1})
    ->Args({8, 1})
    ->Args({1, 0})
    ->ArgNames({"materials", "shadows"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
