// A frame of a busy HUD: 40 buttons with sliced images and labels, 20
// radial and 20 bar fills, a counting label and a held joystick; once headless
// (layout and routing) and once drawing into the render queue. Also the heap
// allocations per frame in the steady state.
#include "bench/support/AllocationCounter.h"
#include "platform/core/Engine.h"
#include "platform/data/SceneLoader.h"
#include "platform/input/Input.h"
#include "platform/render/RenderQueue.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

using namespace dt;

namespace {

// Builds a HUD scene as JSON text, loads it into a quiet engine and times whole engine ticks on
// it. The object names written into the text are the ones RunHud() later looks up by path, so the
// two must change together. Each tick moves the pointer and changes the label and the fills before
// the engine runs, so the interface has new work every frame. Warm-up ticks come before the
// allocation count starts, and both benchmarks share this path, differing only in the render
// queue's drawing flag.
std::string HudScene() {
    std::string kids;
    // Puts a comma before each object but the first, keeping the children a valid JSON array.
    auto add = [&](const std::string& o) { kids += (kids.empty() ? "" : ",") + o; };
    add(R"({"name": "Stick", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0.5], "sizeDelta": [0, 0]}, {"type": "FloatingJoystick"}]})");
    for (int i = 0; i < 40; ++i) {
        char pos[64];
        // Five columns 200 apart and eight rows 110 apart, going down from 900: button 7 is in
        // column 2 of row 1, at [0, 790].
        std::snprintf(pos, sizeof pos, "[%d, %d]", -400 + (i % 5) * 200, 900 - (i / 5) * 110);
        add(std::string(R"({"name": "Button)") + std::to_string(i) + R"(", "components": [{"type": "RectTransform", "sizeDelta": [180, 90], "anchoredPosition": )" +
            pos + R"(}, {"type": "Image", "sprite": "builtin/Pill", "imageType": "Sliced", "color": "#3fa9f5"}, {"type": "Button"}],
             "children": [{"name": "Label", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                                          {"type": "Text", "text": "Play )" + std::to_string(i) + R"(", "fontSize": 40, "effect": "Shadow"}]}]})");
    }
    for (int i = 0; i < 40; ++i) {
        char pos[64];
        // Ten columns and four rows, 100 apart: fill 23 lands at [-150, -300].
        std::snprintf(pos, sizeof pos, "[%d, %d]", -450 + (i % 10) * 100, -100 - (i / 10) * 100);
        add(std::string(R"({"name": "Fill)") + std::to_string(i) + R"(", "components": [{"type": "RectTransform", "sizeDelta": [90, 90], "anchoredPosition": )" +
            pos + R"(}, {"type": "Image", "sprite": "builtin/Circle", "imageType": "Filled", "fillMethod": ")" +
            (i % 2 ? "Radial360" : "Horizontal") + R"(", "fillAmount": 0.6}]})");
    }
    add(R"({"name": "Coins", "components": [{"type": "RectTransform", "sizeDelta": [400, 100], "anchoredPosition": [0, -800]}, {"type": "Text", "text": "0", "fontSize": 80, "effect": "Outline"}]})");
    return R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" + kids + "]}]}";
}

void RunHud(benchmark::State& state, bool drawing) {
    EngineConfig config;
    config.dataDir = (std::filesystem::temp_directory_path() / "dinothaw-bench").string();
    config.quiet = true;
    Engine engine(config);
    std::vector<DataError> errors;
    auto scene = SceneLoader::BuildScene("Hud", "hud.json", HudScene(), errors);
    if (!scene) {
        state.SkipWithError(errors.empty() ? "no scene" : errors.front().Text().c_str());
        return;
    }
    // Kept before the move, which leaves scene empty; the engine owns the scene from then on.
    Scene* s = scene.get();
    engine.ReplaceScene(std::move(scene));
    s->FinishConstruction(s->Roots());
    // Looked up once, ahead of the timed loop, so that path searches and the strings built for
    // them are not measured.
    Text* coins = s->FindByPath("Canvas/Coins")->GetComponent<Text>();
    std::vector<Image*> fills;
    for (int i = 0; i < 40; ++i) fills.push_back(s->FindByPath("Canvas/Fill" + std::to_string(i))->GetComponent<Image>());

    RenderQueue& queue = RenderQueue::Current();
    queue.drawing = drawing;
    // No release is ever queued, so this one press is held through every tick and the moves below
    // act as a drag.
    Input::Current().QueueDown(0, {540, 400});
    int frame = 0;
    char digits[16];
    size_t vertices = 0;
    auto tick = [&] {
        ++frame;
        Input::Current().QueueMove(0, {540.0f + static_cast<float>(frame % 100), 450});
        std::snprintf(digits, sizeof digits, "%d", frame);
        coins->SetText(digits);
        // Runs from 0 to 0.99 and starts again every 100 frames: frame 160 gives 0.6.
        for (Image* f : fills) f->fillAmount = static_cast<float>(frame % 100) / 100.0f;
        engine.Tick(1.0f / 60.0f);
        // Read before Clear(), while the queue still holds this frame's vertices.
        vertices = queue.uiVertices.size();
        queue.Clear();  // what the renderer does after drawing
    };
    for (int i = 0; i < 120; ++i) tick();  // fonts, sprites, buffers

    // Starts counting only after the warm-up, so first-use allocations stay out of the per-frame
    // figure.
    bench::AllocationScope allocations;
    uint64_t frames = 0;
    for (auto _ : state) {
        tick();
        ++frames;
    }
    // An average, so occasional allocations show as a fraction: 50 over 1000 frames reads 0.05.
    state.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations.count()) / static_cast<double>(frames));
    state.counters["ui_vertices"] = static_cast<double>(vertices);
    // The queue is obtained through Current() rather than made here, so its flag is put back for
    // whoever uses it next.
    queue.drawing = false;
}

void BM_HudFrameHeadless(benchmark::State& state) { RunHud(state, false); }
void BM_HudFrameDrawing(benchmark::State& state) { RunHud(state, true); }
BENCHMARK(BM_HudFrameHeadless)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HudFrameDrawing)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
