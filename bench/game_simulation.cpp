// Level 3 played through, headless and drawn off-screen.
//
// The autoplay bot plays level 3 once, from the home panel to the win, while
// its finger's touches are recorded frame by frame. Each benchmark then plays
// those touches into a fresh engine without the bot: the game is
// deterministic, so it is the same game, and nothing of the bot's own
// thinking is timed. Every frame is timed but the first, which spawns the
// level (bench/game_level_load.cpp times that); the busiest moment is the
// second of game time (60 frames) that took longest.
//
// BM_Level3Headless: the simulation alone (goal: the busiest second at least
// 500 times faster than real time), beside its floor: the bodies awake at the
// start of that second stepped through it in a plain Bullet world
// (bench/support/PlainBulletPile.h), in the same iteration. On a busy machine
// a frame's wall time catches other processes' turns, so the busiest second
// is also found by the process's CPU time (its worker threads included).
// Each frame's heap allocations are counted too. BM_Level3BusiestSecond: that
// second alone, replayed many times, for steadier figures. BM_Level3Drawn: the same game drawn
// every frame at the phone's 540 x 960 on whatever EGL gives; with Mesa's
// llvmpipe and LP_NUM_THREADS=2 (the default here, unless set) this is the
// software floor, where the goal is 60 frames a second.
#include "app/autoplay/AutoPlayer.h"
#include "bench/support/AllocationCounter.h"
#include "bench/support/EveryFrameDrawing.h"
#include "bench/support/MinimalShadowedRenderer.h"
#include "bench/support/OffscreenDrawing.h"
#include "bench/support/PlainBulletPile.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/data/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PngFile.h"
#include "platform/render/RenderQueue.h"
#include "platform/services/PreferenceStore.h"
#include "platform/services/PublisherSdk.h"

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace dt;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFramesPerSecond = 60;
constexpr int kLevel3 = 2;  // its index in the play scene's list
constexpr int kDrawWidth = 540, kDrawHeight = 960;

// The touches that reached the game in each frame.
using Touches = std::vector<std::vector<PointerEvent>>;

class TouchRecorder : public EngineSystem {
public:
    explicit TouchRecorder(Touches& out) : out_(out) {}
    // Added after the input, so this frame's touches have been taken in.
    void BeginFrame() override { out_.push_back(Input::pointerEvents()); }

private:
    Touches& out_;
};

// A fresh start of the game on level 3, in its own empty data folder.
std::unique_ptr<Engine> StartLevel3() {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "dinothaw-bench-simulation";
    std::filesystem::remove_all(folder);
    EngineConfig config;
    config.assetsDir = DT_GAME_ASSETS;
    config.dataDir = folder.string();
    config.quiet = true;
    PublisherSdk::BeginRun();
    auto engine = std::make_unique<Engine>(config);
    Screen::SetSize(1080, 1920);
    Preferences::SetInt("LevelIndex", kLevel3);
    Preferences::SetInt("Level", kLevel3 + 1);
    if (!engine->scenes().LoadSceneNow("Play")) return nullptr;
    return engine;
}

// The bot's game, recorded once for every benchmark; empty when it did not win.
const Touches& BotTouches() {
    static const Touches touches = [] {
        Touches recorded;
        auto engine = StartLevel3();
        if (!engine) return recorded;
        auto bot = std::make_unique<AutoPlayer>(1);
        AutoPlayer* player = bot.get();
        engine->AddSystem(std::move(bot));
        engine->AddSystem(std::make_unique<TouchRecorder>(recorded));
        for (int f = 0; f < 240 * kFramesPerSecond && !player->finished(); ++f) engine->Tick(kFrame);
        if (!player->finished()) recorded.clear();
        return recorded;
    }();
    return touches;
}

// The process's CPU time, its worker and rasteriser threads included.
double ProcessCpuClock() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// What each timed frame cost.
struct FrameCosts {
    std::vector<double> seconds;     // wall time
    std::vector<double> cpuSeconds;  // the process's CPU time
    std::vector<uint64_t> allocations;
};

void Feed(const std::vector<PointerEvent>& frame) {
    Input& input = Input::Current();
    for (const PointerEvent& e : frame) {
        if (e.kind == PointerEvent::Down) input.QueueDown(e.fingerId, e.position);
        if (e.kind == PointerEvent::Move) input.QueueMove(e.fingerId, e.position);
        if (e.kind == PointerEvent::Up) input.QueueUp(e.fingerId, e.position);
    }
}

// More allocations than this in one frame are listed: what is left to pool or prepare at load.
constexpr uint64_t kFewDozen = 48;

// Plays the recorded touches, timing each frame after the first; true when
// the level was won again. With stacks, those of each frame that allocates
// more than a few dozen times are kept.
bool Replay(Engine& engine, const Touches& touches, FrameCosts& costs, bench::AllocationStacks* stacks = nullptr) {
    for (auto* list : {&costs.seconds, &costs.cpuSeconds}) {
        list->clear();
        list->reserve(touches.size());
    }
    costs.allocations.clear();
    costs.allocations.reserve(touches.size());
    for (const std::vector<PointerEvent>& frame : touches) {
        Feed(frame);
        if (stacks) stacks->Restart();
        bench::AllocationScope allocations;
        const double cpuStart = ProcessCpuClock();
        auto start = std::chrono::steady_clock::now();
        engine.Tick(kFrame);
        if (&frame == &touches.front()) continue;
        costs.seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        costs.cpuSeconds.push_back(ProcessCpuClock() - cpuStart);
        costs.allocations.push_back(allocations.count());
        if (stacks && costs.allocations.back() > kFewDozen) {
            char moment[64];
            std::snprintf(moment, sizeof moment, "frame at %.2f s", static_cast<double>(&frame - &touches.front()) / kFramesPerSecond);
            stacks->Keep(moment);
        }
    }
    return Preferences::GetInt("Level", 1) == kLevel3 + 2;  // the level-complete panel saved the win
}

struct Busiest {
    double seconds = 0.0;  // wall time of the busiest second of game time
    double at = 0.0;       // game time at which it starts
};

Busiest FindBusiest(const std::vector<double>& seconds) {
    Busiest best;
    double window = 0.0;
    for (size_t i = 0; i < seconds.size(); ++i) {
        window += seconds[i];
        if (i >= kFramesPerSecond) window -= seconds[i - kFramesPerSecond];
        if (i + 1 >= kFramesPerSecond && window > best.seconds) {
            best.seconds = window;
            best.at = static_cast<double>(i + 2 - kFramesPerSecond) / kFramesPerSecond;  // frame i + 1 of the game
        }
    }
    return best;
}

void Report(benchmark::State& state, const FrameCosts& costs, const Busiest& busiest, bool asFrameRate) {
    const std::vector<double>& seconds = costs.seconds;
    double total = 0.0;
    for (double s : seconds) total += s;
    const double played = static_cast<double>(seconds.size()) / kFramesPerSecond;
    if (asFrameRate) {
        state.counters["fps_busiest_second"] = kFramesPerSecond / busiest.seconds;
        state.counters["fps_whole_level"] = static_cast<double>(seconds.size()) / total;
    } else {
        state.counters["x_realtime_busiest_second"] = 1.0 / busiest.seconds;
        state.counters["x_realtime_whole_level"] = played / total;
    }
    std::vector<double> sorted = seconds;
    std::sort(sorted.begin(), sorted.end());
    state.counters["median_frame_us"] = sorted[sorted.size() / 2] * 1e6;
    state.counters["p99_frame_us"] = sorted[sorted.size() * 99 / 100] * 1e6;
    // The slowest frame and when: a hitch shows here before it moves the p99.
    auto slowest = std::max_element(seconds.begin(), seconds.end());
    state.counters["slowest_frame_us"] = *slowest * 1e6;
    state.counters["slowest_frame_at_s"] = static_cast<double>(slowest - seconds.begin() + 1) / kFramesPerSecond;
    state.counters["busiest_second_at_s"] = busiest.at;
    state.counters["level_seconds"] = played;
    auto most = std::max_element(costs.allocations.begin(), costs.allocations.end());
    state.counters["max_frame_allocs"] = static_cast<double>(*most);
    state.counters["max_allocs_at_s"] = static_cast<double>(most - costs.allocations.begin() + 1) / kFramesPerSecond;
}

// The bodies awake in the second that begins at game time `at` (when most
// are), stepped through a second in plain Bullet; the CPU seconds that took.
double PlainBulletSecond(const Touches& touches, double at, benchmark::State& state) {
    auto engine = StartLevel3();
    if (!engine) return 0.0;
    // The frame of that second with the most bodies awake.
    const size_t first = static_cast<size_t>(std::lround(at * kFramesPerSecond));
    const size_t last = std::min(first + kFramesPerSecond, touches.size());
    bench::PlainBulletPile pile;
    int mostAwake = -1;
    for (size_t f = 0; f < last; ++f) {
        Feed(touches[f]);
        engine->Tick(kFrame);
        if (f < first) continue;
        const int awake = PhysicsWorld::Current()->AwakeBodyCount();
        if (awake <= mostAwake) continue;
        mostAwake = awake;
        pile.Take(*engine->activeScene());
    }
    const float step = Time::fixedDeltaTime();
    const int steps = static_cast<int>(std::lround(1.0f / step));
    engine.reset();
    pile.Build();
    const double cpuStart = ProcessCpuClock();
    for (int i = 0; i < steps; ++i) pile.Step(step);
    const double cpu = ProcessCpuClock() - cpuStart;
    state.counters["floor_awake_bodies"] = pile.bodies();
    state.counters["floor_boxes"] = pile.boxes();
    state.counters["floor_hulls"] = pile.hulls();
    return cpu;
}

// The frames that allocated more than a few dozen times, with their game time.
void PrintAllocatingFrames(const FrameCosts& costs) {
    std::printf("level 3 replay, frames allocating more than %llu times:", static_cast<unsigned long long>(kFewDozen));
    for (size_t i = 0; i < costs.allocations.size(); ++i)
        if (costs.allocations[i] > kFewDozen)
            std::printf(" %.2f s: %llu;", static_cast<double>(i + 1) / kFramesPerSecond,
                        static_cast<unsigned long long>(costs.allocations[i]));
    std::printf("\n");
}

void Play(benchmark::State& state, const std::function<void(Engine&)>& prepare, bool asFrameRate,
          bool withFloor = false) {
    const Touches& touches = BotTouches();
    if (touches.empty()) {
        state.SkipWithError("the bot did not win level 3");
        return;
    }
    FrameCosts costs;
    // With DT_BENCH_ALLOCATION_STACKS set, the last replay also keeps where
    // its busiest frames' allocations come from.
    const char* wantStacks = std::getenv("DT_BENCH_ALLOCATION_STACKS");
    std::unique_ptr<bench::AllocationStacks> stacks;
    for (auto _ : state) {
        auto engine = StartLevel3();
        if (!engine) {
            state.SkipWithError("the play scene did not load");
            return;
        }
        prepare(*engine);
        if (wantStacks && *wantStacks) stacks = std::make_unique<bench::AllocationStacks>();
        if (!Replay(*engine, touches, costs, stacks.get())) {
            state.SkipWithError("the replayed game did not end in the win");
            return;
        }
        engine.reset();
        Busiest busiest = FindBusiest(costs.seconds);
        state.SetIterationTime(busiest.seconds);
        Report(state, costs, busiest, asFrameRate);
        if (!withFloor) continue;
        Busiest busiestCpu = FindBusiest(costs.cpuSeconds);
        const double floor = PlainBulletSecond(touches, busiestCpu.at, state);
        std::printf("simulation, busiest second (CPU) at %.2f s: ours %.2f ms (%.0fx real time), plain Bullet %.2f ms, ratio %.2f\n",
                    busiestCpu.at, busiestCpu.seconds * 1e3, 1.0 / busiestCpu.seconds, floor * 1e3,
                    floor > 0.0 ? busiestCpu.seconds / floor : 0.0);
        state.counters["x_realtime_busiest_second_cpu"] = 1.0 / busiestCpu.seconds;
        state.counters["busiest_cpu_at_s"] = busiestCpu.at;
        state.counters["floor_ms"] = floor * 1e3;
        state.counters["ratio_to_floor"] = floor > 0.0 ? busiestCpu.seconds / floor : 0.0;
    }
    if (!costs.allocations.empty()) PrintAllocatingFrames(costs);
    if (stacks) stacks->Print(std::atoi(wantStacks), 400);
}

void BM_Level3Headless(benchmark::State& state) {
    Play(state, [](Engine&) {}, false, true);
}

// The CPU time of the second of game time that starts at frame `start`, in
// a fresh replay up to its end.
double SecondCpu(const Touches& touches, size_t start) {
    auto engine = StartLevel3();
    if (!engine) return 0.0;
    double cpu = 0.0;
    for (size_t f = 0; f < std::min(start + kFramesPerSecond, touches.size()); ++f) {
        Feed(touches[f]);
        const double cpuStart = ProcessCpuClock();
        engine->Tick(kFrame);
        if (f >= start) cpu += ProcessCpuClock() - cpuStart;
    }
    return cpu;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The busiest second (by CPU) alone, timed again in fresh replays of the
// same game, each beside its floor. On a shared machine the same second's
// CPU time swings by half from one replay to the next, so the medians over
// many replays are the figures to compare change by change.
void BM_Level3BusiestSecond(benchmark::State& state) {
    const Touches& touches = BotTouches();
    if (touches.empty()) {
        state.SkipWithError("the bot did not win level 3");
        return;
    }
    // Where it lies: by each frame's least CPU time over a few replays, which
    // a busy machine disturbs least.
    std::vector<double> least;
    for (int pass = 0; pass < 3; ++pass) {
        FrameCosts costs;
        auto engine = StartLevel3();
        if (!engine || !Replay(*engine, touches, costs)) {
            state.SkipWithError("the replayed game did not end in the win");
            return;
        }
        if (least.empty()) least = costs.cpuSeconds;
        for (size_t i = 0; i < least.size(); ++i) least[i] = std::min(least[i], costs.cpuSeconds[i]);
    }
    const Busiest busiest = FindBusiest(least);
    const size_t start = static_cast<size_t>(std::lround(busiest.at * kFramesPerSecond));
    std::vector<double> ours, floors;
    for (auto _ : state) {
        ours.push_back(SecondCpu(touches, start));
        state.SetIterationTime(ours.back());
        floors.push_back(PlainBulletSecond(touches, busiest.at, state));
    }
    const double oursMedian = Median(ours), floorMedian = Median(floors);
    std::printf("simulation, second at %.2f s, median of %zu replays (CPU): ours %.2f ms (%.0fx real time, fastest "
                "%.2f ms), plain Bullet %.2f ms, ratio %.2f\n",
                busiest.at, ours.size(), oursMedian * 1e3, 1.0 / oursMedian,
                *std::min_element(ours.begin(), ours.end()) * 1e3, floorMedian * 1e3, oursMedian / floorMedian);
    state.counters["busiest_cpu_at_s"] = busiest.at;
    state.counters["x_realtime_median"] = 1.0 / oursMedian;
    state.counters["x_realtime_fastest"] = 1.0 / *std::min_element(ours.begin(), ours.end());
    state.counters["median_ms"] = oursMedian * 1e3;
    state.counters["floor_median_ms"] = floorMedian * 1e3;
    state.counters["ratio_to_floor"] = oursMedian / floorMedian;
}

void BM_Level3Drawn(benchmark::State& state) {
    bench::OffscreenDrawing drawing(state, kDrawWidth, kDrawHeight, static_cast<int>(state.range(0)));
    if (!drawing.ok()) return;
    Renderer& renderer = drawing.renderer();
    RenderTarget& target = drawing.target();
    Play(state, [&](Engine& engine) { engine.AddSystem(std::make_unique<bench::EveryFrameDrawing>(renderer, target)); }, true);
    state.counters["draw_calls_last_frame"] = renderer.stats().drawCalls;
    state.SetLabel(drawing.context().Description());
}

// With DT_BENCH_PICTURES set to a folder, the drawn moments are written
// there too, to see what was timed.
void WritePicture(RenderTarget& target, const std::string& name) {
    const char* folder = std::getenv("DT_BENCH_PICTURES");
    if (!folder || !*folder) return;
    Texture picture;
    target.Read(picture);
    std::string error;
    if (!PngFile::Write((std::filesystem::path(folder) / name).string(), picture, error))
        std::fprintf(stderr, "%s\n", error.c_str());
}

// The share of the picture's pixels that differ from the sky: the most
// common colour of its top row (the sky behind everything, dimmed or not).
float Coverage(RenderTarget& target) {
    Texture picture;
    target.Read(picture);
    const size_t pixels = picture.pixels.size() / 4;
    if (pixels == 0) return 1.0f;
    auto colourAt = [&](size_t i) {
        const uint8_t* p = &picture.pixels[i * 4];
        return static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
    };
    std::map<uint32_t, int> topRow;
    for (size_t x = 0; x < static_cast<size_t>(picture.width); ++x) ++topRow[colourAt(x)];
    const uint32_t sky = std::max_element(topRow.begin(), topRow.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    size_t covered = 0;
    for (size_t i = 0; i < pixels; ++i) covered += colourAt(i) != sky;
    return static_cast<float>(covered) / static_cast<float>(pixels);
}

// The share of the picture that translucent surfaces show on: the pixels
// that change when their materials are made wholly clear (no opacity, rim
// or cracks), their shadows left as they are.
float BlendedShare(Renderer& renderer, RenderTarget& target) {
    Texture with, without;
    renderer.Draw(target.framebuffer(), kDrawWidth, kDrawHeight);
    target.Read(with);
    struct Clear {
        Material* material;
        float opacity, rimStrength, crackAmount;
    };
    std::vector<Clear> cleared;
    for (MeshRenderer* r : MeshRenderer::Active())
        for (const Asset<Material>& m : r->materials) {
            if (!m || !m->transparent()) continue;
            if (std::any_of(cleared.begin(), cleared.end(), [&](const Clear& c) { return c.material == m.get(); })) continue;
            cleared.push_back({m.get(), m->opacity, m->rimStrength, m->crackAmount});
            m->opacity = m->rimStrength = m->crackAmount = 0.0f;
        }
    renderer.Draw(target.framebuffer(), kDrawWidth, kDrawHeight);
    target.Read(without);
    for (const Clear& c : cleared) {
        c.material->opacity = c.opacity;
        c.material->rimStrength = c.rimStrength;
        c.material->crackAmount = c.crackAmount;
    }
    const size_t pixels = with.pixels.size() / 4;
    size_t changed = 0;
    for (size_t i = 0; i < pixels; ++i)
        changed += !std::equal(&with.pixels[i * 4], &with.pixels[i * 4 + 3], &without.pixels[i * 4]);
    return pixels == 0 ? 0.0f : static_cast<float>(changed) / static_cast<float>(pixels);
}

// Where the UI's share of a drawn frame goes, found by drawing the same frame
// with parts of its UI taken away, each variant in turn with the others:
// the draw calls alone (the UI's triangles squeezed to a point), the blending
// of its pixels (the same triangles without textures), the texture reads
// (the rest) and of those the texts' (the glyphs without their atlas), and
// the texts' whole part (the UI without its glyphs).
struct UiCosts {
    double calls = 0, blending = 0, textures = 0, textTextures = 0, texts = 0;  // seconds a frame
};

// Each queue's frame drawn in turn with the others', 40 times: the mean seconds of each.
std::vector<double> DrawInTurn(Renderer& renderer, RenderTarget& target, const std::vector<const RenderQueue*>& queues) {
    constexpr int kRounds = 40;
    RenderQueue& queue = RenderQueue::Current();
    const RenderQueue original = queue;
    std::vector<double> seconds(queues.size(), 0.0);
    for (int round = 0; round < kRounds; ++round)
        for (size_t k = 0; k < queues.size(); ++k) {
            queue = *queues[k];
            auto start = std::chrono::steady_clock::now();
            renderer.Draw(target.framebuffer(), kDrawWidth, kDrawHeight);
            glFinish();
            seconds[k] += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kRounds;
        }
    queue = original;
    return seconds;
}

UiCosts MeasureUiCosts(Renderer& renderer, RenderTarget& target, const RenderQueue& withUi) {
    RenderQueue none = withUi, point = withUi, untextured = withUi, noTexts = withUi, untexturedTexts = withUi;
    none.uiVertices.clear();
    none.uiBatches.clear();
    for (UiVertex& v : point.uiVertices) v.position = Vec3(0.0f);
    for (UiBatch& b : untextured.uiBatches) b.texture = nullptr, b.alphaMask = false, b.outline = 0.0f;
    for (UiBatch& b : noTexts.uiBatches)
        if (b.alphaMask) b.vertexCount = 0;
    for (UiBatch& b : untexturedTexts.uiBatches)
        if (b.alphaMask) b.texture = nullptr, b.alphaMask = false, b.outline = 0.0f;
    const std::vector<double> seconds =
        DrawInTurn(renderer, target, {&withUi, &none, &point, &untextured, &noTexts, &untexturedTexts});
    return {seconds[2] - seconds[1], seconds[3] - seconds[2], seconds[0] - seconds[3], seconds[0] - seconds[5],
            seconds[0] - seconds[4]};
}

// With DT_BENCH_UI_BATCHES set: each batch of the frame's UI, the pixels it
// covers in the drawn picture and what its texture reads cost (the frame
// beside the same frame with that batch drawn without its texture).
void ListUiBatches(Renderer& renderer, RenderTarget& target, const RenderQueue& q) {
    if (!std::getenv("DT_BENCH_UI_BATCHES")) return;
    std::vector<RenderQueue> untextured(q.uiBatches.size(), q);
    std::vector<const RenderQueue*> queues{&q};
    for (size_t k = 0; k < q.uiBatches.size(); ++k) {
        UiBatch& b = untextured[k].uiBatches[k];
        b.texture = nullptr, b.alphaMask = false, b.outline = 0.0f;
        queues.push_back(&untextured[k]);
    }
    const std::vector<double> seconds = DrawInTurn(renderer, target, queues);
    const float toPicture = static_cast<float>(kDrawWidth) / static_cast<float>(Screen::width());
    for (size_t k = 0; k < q.uiBatches.size(); ++k) {
        const UiBatch& b = q.uiBatches[k];
        double area = 0;
        for (uint32_t v = b.firstVertex; v + 2 < b.firstVertex + b.vertexCount; v += 3) {
            Vec2 a(q.uiVertices[v].position), c(q.uiVertices[v + 1].position), d(q.uiVertices[v + 2].position);
            area += std::abs((c.x - a.x) * (d.y - a.y) - (d.x - a.x) * (c.y - a.y)) * 0.5;
        }
        if (!b.worldSpace) area *= toPicture * toPicture;  // world batches: in world units
        std::printf("  %s %s %dx%d: %u vertices, %.0f %s, its texture reads %.2f ms\n", b.worldSpace ? "world" : "screen",
                    !b.texture ? "plain" : b.outline > 0 ? "glyph outlines" : b.alphaMask ? "glyphs" : "sprite",
                    b.texture ? b.texture->width : 0, b.texture ? b.texture->height : 0, b.vertexCount, area,
                    b.worldSpace ? "square units" : "pixels", (seconds[0] - seconds[k + 1]) * 1e3);
    }
}

// One moment of the game drawn again and again: the replay runs headless up
// to that second, its last frame fills the render queue, and each iteration
// draws it. This is the drawing alone, the same picture every time, so the
// renderer's cost at the level's busiest views can be compared change by
// change without replaying the level. Beside it, in turn with it, its floor
// (bench/support/MinimalShadowedRenderer.h: as many triangles over as much
// of the screen, one light, one shadow map of the same size) and the same
// picture without its UI, to show the UI's share, and then where that share
// goes (MeasureUiCosts).
void BM_Level3FrameAt(benchmark::State& state) {
    const Touches& touches = BotTouches();
    if (touches.empty()) {
        state.SkipWithError("the bot did not win level 3");
        return;
    }
    bench::OffscreenDrawing drawing(state, kDrawWidth, kDrawHeight);
    if (!drawing.ok()) return;
    auto engine = StartLevel3();
    if (!engine) {
        state.SkipWithError("the play scene did not load");
        return;
    }
    const size_t frames = std::min(touches.size(), static_cast<size_t>(state.range(0) * kFramesPerSecond));
    Renderer& renderer = drawing.renderer();
    RenderTarget& target = drawing.target();
    // The last second before the moment is drawn, untimed, as the app draws
    // it: the renderer then knows what has stood still and what moves, as it
    // would in play, and the first drawing builds the programs and the
    // rasteriser's code.
    const size_t drawnBefore = std::min<size_t>(frames, kFramesPerSecond);
    FrameCosts costs;
    Replay(*engine, Touches(touches.begin(), touches.begin() + static_cast<std::ptrdiff_t>(frames - drawnBefore)), costs);
    for (size_t f = frames - drawnBefore; f < frames; ++f) {
        RenderQueue::Current().Clear();
        RenderQueue::Current().drawing = true;
        Replay(*engine, Touches(touches.begin() + static_cast<std::ptrdiff_t>(f), touches.begin() + static_cast<std::ptrdiff_t>(f + 1)), costs);
        renderer.Draw(target.framebuffer(), kDrawWidth, kDrawHeight);
    }
    glFinish();
    WritePicture(target, "second_" + std::to_string(state.range(0)) + ".png");
    const float coverage = Coverage(target);
    // The floor draws all its triangles every time: ours that stood still in the shadow map count as drawn.
    const int triangles = renderer.stats().triangles + renderer.stats().stillShadowTriangles;
    const float blendedShare = BlendedShare(renderer, target);
    // Beside the one-texel floor, the floor with our filtered shadow lookup
    // (the least that draws shadow edges as soft as ours), and that one with
    // a layer blended over as much of the picture as our translucent ice.
    using Lookup = bench::MinimalShadowedRenderer::ShadowLookup;
    bench::MinimalShadowedRenderer floor, filteredFloor, blendedFloor;
    std::string error;
    // Half the triangles in each of its two passes: as many drawn in all as ours draws.
    if (!floor.Prepare(GlApi::Desktop33, triangles / 2, coverage, renderer.shadowMapSize, error) ||
        !filteredFloor.Prepare(GlApi::Desktop33, triangles / 2, coverage, renderer.shadowMapSize, error, Lookup::Filtered) ||
        !blendedFloor.Prepare(GlApi::Desktop33, triangles / 2, coverage, renderer.shadowMapSize, error, Lookup::Filtered,
                              blendedShare)) {
        state.SkipWithError(error.c_str());
        return;
    }
    floor.Draw(target.framebuffer(), kDrawWidth, kDrawHeight);
    glFinish();
    WritePicture(target, "floor_" + std::to_string(state.range(0)) + ".png");
    blendedFloor.Draw(target.framebuffer(), kDrawWidth, kDrawHeight);
    glFinish();
    WritePicture(target, "blended_floor_" + std::to_string(state.range(0)) + ".png");
    // Without the UI, to see its share of the frame.
    RenderQueue& queue = RenderQueue::Current();
    const RenderQueue withUi = queue;
    RenderQueue withoutUi = queue;
    withoutUi.uiVertices.clear();
    withoutUi.uiBatches.clear();

    // And without shadows, to see theirs (the map's drawing and its lookups).
    Light* sun = Light::main();
    const bool shadowed = sun && sun->shadows;

    // Ours, the floor, ours without the UI and without shadows in turn, so that a busy machine slows all alike.
    double ours = 0.0, floorSeconds = 0.0, filteredSeconds = 0.0, blendedSeconds = 0.0, noUi = 0.0, noShadows = 0.0, oursCpu = 0.0, floorCpu = 0.0;
    auto timed = [](const std::function<void()>& draw, double& wall, double& cpu) {
        const double cpuStart = ProcessCpuClock();
        auto start = std::chrono::steady_clock::now();
        draw();
        glFinish();
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpu += ProcessCpuClock() - cpuStart;
    };
    double ignored = 0.0;
    for (auto _ : state) {
        const double before = ours;
        timed([&] { renderer.Draw(target.framebuffer(), kDrawWidth, kDrawHeight); }, ours, oursCpu);
        state.SetIterationTime(ours - before);
        timed([&] { floor.Draw(target.framebuffer(), kDrawWidth, kDrawHeight); }, floorSeconds, floorCpu);
        timed([&] { filteredFloor.Draw(target.framebuffer(), kDrawWidth, kDrawHeight); }, filteredSeconds, ignored);
        timed([&] { blendedFloor.Draw(target.framebuffer(), kDrawWidth, kDrawHeight); }, blendedSeconds, ignored);
        queue = withoutUi;
        timed([&] { renderer.Draw(target.framebuffer(), kDrawWidth, kDrawHeight); }, noUi, ignored);
        queue = withUi;
        if (!shadowed) continue;
        sun->shadows = false;
        timed([&] { renderer.Draw(target.framebuffer(), kDrawWidth, kDrawHeight); }, noShadows, ignored);
        sun->shadows = true;
    }
    const UiCosts ui = MeasureUiCosts(renderer, target, withUi);
    const double n = static_cast<double>(state.iterations());
    // The rasteriser's threads included: steadier than wall time on a busy machine.
    state.counters["cpu_ms_all_threads"] = oursCpu * 1e3 / n;
    state.counters["floor_ms"] = floorSeconds * 1e3 / n;
    state.counters["floor_cpu_ms_all_threads"] = floorCpu * 1e3 / n;
    state.counters["ratio_to_floor"] = ours / floorSeconds;
    state.counters["ratio_to_floor_cpu"] = oursCpu / floorCpu;
    state.counters["ui_share"] = std::max(0.0, 1.0 - noUi / ours);
    state.counters["ratio_without_ui_to_floor"] = noUi / floorSeconds;
    state.counters["filtered_floor_ms"] = filteredSeconds * 1e3 / n;
    state.counters["ratio_to_filtered_floor"] = ours / filteredSeconds;
    state.counters["ratio_without_ui_to_filtered_floor"] = noUi / filteredSeconds;
    state.counters["blended_share"] = blendedShare;
    state.counters["blended_floor_ms"] = blendedSeconds * 1e3 / n;
    state.counters["ratio_to_blended_floor"] = ours / blendedSeconds;
    state.counters["ratio_without_ui_to_blended_floor"] = noUi / blendedSeconds;
    state.counters["shadow_share"] = shadowed ? std::max(0.0, 1.0 - noShadows / ours) : 0.0;
    state.counters["coverage"] = coverage;
    std::printf("frame at %lld s: ours %.2f ms (CPU %.2f), floor %.2f ms (CPU %.2f) for %d triangles over %.0f %% "
                "of the screen, ratio %.2f (CPU %.2f); the UI %.0f %% of ours, ours without it %.2f ms, ratio %.2f; "
                "shadows (%s) %.0f %% of ours\n",
                static_cast<long long>(state.range(0)), ours * 1e3 / n, oursCpu * 1e3 / n, floorSeconds * 1e3 / n,
                floorCpu * 1e3 / n, triangles, coverage * 100.0, ours / floorSeconds, oursCpu / floorCpu,
                std::max(0.0, 1.0 - noUi / ours) * 100.0, noUi * 1e3 / n, noUi / floorSeconds,
                renderer.pipelineShadows ? "pipelined, as the app draws them here" : "drawn before the view",
                shadowed ? std::max(0.0, 1.0 - noShadows / ours) * 100.0 : 0.0);
    std::printf("  against the floor with a filtered shadow lookup (%.2f ms): ratio %.2f, without the UI %.2f\n",
                filteredSeconds * 1e3 / n, ours / filteredSeconds, noUi / filteredSeconds);
    std::printf("  and with a layer blended over %.0f %% of the picture, as our translucent ice (%.2f ms): ratio %.2f, "
                "without the UI %.2f\n",
                blendedShare * 100.0, blendedSeconds * 1e3 / n, ours / blendedSeconds, noUi / blendedSeconds);
    std::printf("  the UI's cost: draw calls %.2f ms, blending %.2f ms, texture reads %.2f ms (texts' %.2f ms); "
                "its texts %.2f ms\n",
                ui.calls * 1e3, ui.blending * 1e3, ui.textures * 1e3, ui.textTextures * 1e3, ui.texts * 1e3);
    ListUiBatches(renderer, target, withUi);
    state.counters["ui_calls_ms"] = ui.calls * 1e3;
    state.counters["ui_blending_ms"] = ui.blending * 1e3;
    state.counters["ui_textures_ms"] = ui.textures * 1e3;
    state.counters["ui_text_textures_ms"] = ui.textTextures * 1e3;
    state.counters["ui_texts_ms"] = ui.texts * 1e3;
    renderer.Draw(target.framebuffer(), kDrawWidth, kDrawHeight);  // for the counters below
    glFinish();
    RenderQueue::Current().Clear();
    RenderQueue::Current().drawing = false;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = renderer.stats().drawCalls;
    state.counters["surfaces"] = renderer.stats().instances;
    state.counters["transparent"] = renderer.stats().transparent;
    state.counters["sprites"] = renderer.stats().sprites;
    state.counters["triangles"] = renderer.stats().triangles;
    state.counters["shadow_draw_calls"] = renderer.stats().shadowDrawCalls;
    state.counters["still_shadow_triangles"] = renderer.stats().stillShadowTriangles;
}

// The busiest second's wall time is the iteration's time.
BENCHMARK(BM_Level3Headless)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
// Each iteration is one fresh replay up to the end of the busiest second.
BENCHMARK(BM_Level3BusiestSecond)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);
// Seconds into the level: early digging, digging, the wall fight, the break-out, the ride, the coins paid out.
BENCHMARK(BM_Level3FrameAt)->Arg(6)->Arg(20)->Arg(45)->Arg(63)->Arg(76)->Arg(81)->ArgName("second")->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_Level3Drawn)->Arg(0)->Arg(4)->ArgName("samples")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
