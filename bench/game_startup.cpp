// How long a player waits from launching the game: from the start of the
// process to the first drawn frame of the loading screen (goal: 0.3 s) and to
// the first drawn frame of the play scene, its level spawned and the home
// panel up (goal: 1 s), on a first start with an empty data folder.
//
// Each iteration starts this program anew as a child process, which does
// what the window does: an OpenGL context (here EGL without a display, on
// whatever it gives; with Mesa's llvmpipe, LP_NUM_THREADS=2 unless set, the
// software floor), the renderer, the engine on the first scene of the list,
// and frames paced to 60 a second, each drawn at 540 x 960 with 4x
// multisampling. The child tells the times it reached each frame; both
// clocks are the system's monotonic clock.
//
// The floor, started in turn with the game in each iteration: the least a
// program can do to show a first picture there: the same context and
// multisampled target, one program, one triangle over the whole picture,
// and a wait until it is drawn.
#include "app/Options.h"
#include "bench/support/EveryFrameDrawing.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/data/SceneManager.h"
#include "platform/render/gl/OffscreenContext.h"
#include "platform/render/gl/RenderTarget.h"
#include "platform/render/gl/ShaderProgram.h"
#include "platform/ui/DefaultFont.h"

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

extern char** environ;

using namespace dt;

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kChildFlag = "--start-up-child";
constexpr const char* kFloorFlag = "--start-up-floor-child";
constexpr int kWidth = 540, kHeight = 960, kSamples = 4;
constexpr float kLongestFrame = 0.1f;
constexpr double kGiveUp = 10.0;  // seconds

long long Now() { return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count(); }

// The child: the game's start as in the window, until the play scene has been drawn.
int StartTheGame(const std::string& dataDir) {
    setenv("LP_NUM_THREADS", "2", 0);
    DefaultFont::BuildEarly();
    std::string error;
    auto context = OffscreenContext::Create(GlApi::Desktop33, error);
    if (!context) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    Renderer renderer(GlApi::Desktop33, Renderer::Programs::SpritesFirst);
    RenderTarget target;
    if (!renderer.ok() || !target.Resize(kWidth, kHeight, kSamples)) return 1;
    Options options;
    options.assetsDir = DT_GAME_ASSETS;
    options.dataDir = dataDir;
    EngineConfig config = MakeEngineConfig(options, false);
    config.quiet = true;
    Engine engine(config);
    Screen::SetSize(kWidth, kHeight);
    auto drawing = std::make_unique<bench::EveryFrameDrawing>(renderer, target);
    long long loadingDrawn = 0, playDrawn = 0;
    drawing->onDrawn = [&] {
        const std::string& scene = engine.scenes().activeSceneName();
        if (scene == "Loading" && !loadingDrawn) loadingDrawn = Now();
        if (scene == "Play" && !playDrawn) playDrawn = Now();
    };
    engine.AddSystem(std::move(drawing));
    if (!LoadFirstScene(engine, options)) return 1;
    auto last = Clock::now(), next = last;
    for (const auto end = last + std::chrono::duration<double>(kGiveUp); !playDrawn && Clock::now() < end;) {
        auto now = Clock::now();
        engine.Tick(std::min(std::chrono::duration<float>(now - last).count(), kLongestFrame));
        last = now;
        next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60.0));
        std::this_thread::sleep_until(std::max(next, Clock::now()));
    }
    std::printf("%lld %lld\n", loadingDrawn, playDrawn);
    return playDrawn ? 0 : 1;
}

constexpr const char* kFloorVertex = R"(
const vec2 kCorners[3] = vec2[3](vec2(-1.0, -1.0), vec2(3.0, -1.0), vec2(-1.0, 3.0));
void main() { gl_Position = vec4(kCorners[gl_VertexID], 0.0, 1.0); }
)";
constexpr const char* kFloorFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(0.62, 0.85, 1.0, 1.0); }
)";

// The floor's child: a first picture and nothing else.
int DrawOnePicture() {
    setenv("LP_NUM_THREADS", "2", 0);
    std::string error;
    auto context = OffscreenContext::Create(GlApi::Desktop33, error);
    RenderTarget target;
    ShaderProgram program;
    if (!context || !target.Resize(kWidth, kHeight, kSamples) ||
        !program.Build(GlApi::Desktop33, "floor", kFloorVertex, kFloorFragment, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    GLuint vertexArray = 0;
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer());
    glViewport(0, 0, kWidth, kHeight);
    program.Use();
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glFinish();
    const long long drawn = Now();
    std::printf("%lld %lld\n", drawn, drawn);
    return 0;
}

struct StartTimes {
    double loading = 0.0, play = 0.0;  // seconds from the start of the process
};

// Starts the child and reads its times; false when it failed.
bool TimeOneStart(const char* childFlag, const std::string& dataDir, StartTimes& out) {
    std::filesystem::remove_all(dataDir);
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string(), flag = childFlag, dir = dataDir;
    char* argv[] = {self.data(), flag.data(), dir.data(), nullptr};
    pid_t child = 0;
    const long long spawned = Now();
    int failed = posix_spawn(&child, self.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    long long loading = 0, play = 0;
    FILE* in = fdopen(pipeEnds[0], "r");
    bool read = in && std::fscanf(in, "%lld %lld", &loading, &play) == 2;
    if (in) std::fclose(in);
    int status = 0;
    if (!failed) waitpid(child, &status, 0);
    std::filesystem::remove_all(dataDir);
    if (failed || !read || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    out.loading = static_cast<double>(loading - spawned) * 1e-9;
    out.play = static_cast<double>(play - spawned) * 1e-9;
    return true;
}

// Iteration time: to the first frame of the play scene.
void BM_StartUp(benchmark::State& state) {
    const std::string dataDir = (std::filesystem::temp_directory_path() / "dinothaw-bench-start-up").string();
    double loading = 0.0, play = 0.0, worstLoading = 0.0, worstPlay = 0.0, floor = 0.0;
    for (auto _ : state) {
        StartTimes t, least;
        if (!TimeOneStart(kChildFlag, dataDir, t) || !TimeOneStart(kFloorFlag, dataDir, least)) {
            state.SkipWithError("the game or the floor did not start in the child process");
            return;
        }
        floor += least.loading;
        state.SetIterationTime(t.play);
        loading += t.loading;
        play += t.play;
        worstLoading = std::max(worstLoading, t.loading);
        worstPlay = std::max(worstPlay, t.play);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["to_loading_frame_s"] = loading / n;
    state.counters["to_play_frame_s"] = play / n;
    state.counters["worst_loading_frame_s"] = worstLoading;
    state.counters["worst_play_frame_s"] = worstPlay;
    state.counters["floor_first_frame_s"] = floor / n;
    state.counters["loading_frame_ratio"] = floor > 0.0 ? loading / floor : 0.0;
}
BENCHMARK(BM_StartUp)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == kChildFlag) return StartTheGame(argv[2]);
    if (argc == 3 && std::string(argv[1]) == kFloorFlag) return DrawOnePicture();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
