// The loading scene at the head of the scene list: its bar shows the engine's
// progress in every drawn frame, full exactly when the next scene is read,
// and the play scene takes over right after; a load that cannot start or a
// scene that cannot be read puts a message on the screen and names the file
// in the log. The app starts there, and reloads after a level skip it.
#include "app/HeadlessRunner.h"
#include "game/flow/LoadingScreen.h"
#include "platform/data/SceneManager.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "tests/support/GameRun.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using namespace dt;

namespace {

// What the loading screen shows in a frame, read where the frame is drawn.
struct Shown {
    float progress;  // the engine's, 0 without a load
    float fill;
};

class LoadingScreenWatch : public EngineSystem {
public:
    explicit LoadingScreenWatch(std::vector<std::optional<Shown>>& frames) : frames_(frames) {}
    void Render() override {
        const LoadingScreen* screen = FindObjectOfType<LoadingScreen>();
        if (!screen) {
            frames_.push_back(std::nullopt);
            return;
        }
        const AsyncSceneLoad* load = screen->load();
        frames_.push_back(Shown{load ? load->progress() : 0.0f, screen->loadingSlider->fillAmount});
    }

private:
    std::vector<std::optional<Shown>>& frames_;
};

}  // namespace

class LoadingScene : public test::GameRun {
protected:
    void Watch() { engine_->AddSystem(std::make_unique<LoadingScreenWatch>(shown_)); }

    // The game's loading scene in an assets folder of its own, followed in
    // the list by `next` (none when empty), whose file holds `nextText`
    // (no file when empty).
    void StartOwnList(const std::string& next, const std::string& nextText) {
        namespace fs = std::filesystem;
        assets_ = std::make_unique<test::TempDir>();
        const std::string game = test::GameAssetsDir(), here = assets_->path();
        fs::create_directories(here + "/scenes");
        fs::copy(game + "/scenes/Loading.json", here + "/scenes/Loading.json");
        fs::copy(game + "/ui", here + "/ui", fs::copy_options::recursive);
        test::WriteFile(here + "/scenes.json", next.empty() ? R"({"scenes": ["Loading"]})"
                                                            : R"({"scenes": ["Loading", ")" + next + R"("]})");
        if (!nextText.empty()) test::WriteFile(here + "/scenes/" + next + ".json", nextText);
        MakeEngine(here);
        Watch();
        ASSERT_TRUE(engine_->scenes().LoadSceneNow("Loading"));
    }
    // A valid scene of about that many bytes.
    static std::string SceneOfSize(size_t bytes) {
        std::string text = R"({"objects": [{"name": "Next"}]})";
        return text + std::string(bytes > text.size() ? bytes - text.size() : 0, ' ');
    }
    const std::string& active() const { return engine_->scenes().activeSceneName(); }

    std::vector<std::optional<Shown>> shown_;
    std::unique_ptr<test::TempDir> assets_;
};

TEST_F(LoadingScene, FillsItsBarFromTheEnginesProgressAndHandsOverToPlay) {
    StartGame("Loading");
    Watch();
    ASSERT_TRUE(FramesUntil([&] { return active() == "Play"; }, 2.0)) << "the play scene never came";
    const size_t frames = shown_.size();  // drawn with the loading screen; the switch ends the last
    ASSERT_GE(frames, 3u) << "the play scene is read over more than one frame";
    for (size_t f = 0; f < frames; ++f) {
        ASSERT_TRUE(shown_[f]) << f;
        const float read = shown_[f]->progress / LoadingScreen::kReadProgress;
        EXPECT_NEAR(shown_[f]->fill, std::min(read, 1.0f), 1e-6f) << "frame " << f + 1;
        if (f > 0) {
            EXPECT_GT(shown_[f]->fill, shown_[f - 1]->fill) << "the bar moves in every frame";
        }
    }
    EXPECT_FLOAT_EQ(shown_.back()->fill, 1.0f) << "full in the frame of the switch";
    EXPECT_NEAR(TimeOf(R"("ev":"scene","name":"Play")"), static_cast<double>(frames) / 60.0, 1e-3);

    // From here the play scene starts as it always has.
    const double start = TimeOf(R"("ev":"scene","name":"Play")");
    RunUntil(start + 1.0);
    EXPECT_NEAR(TimeOf(R"("path":"Canvas/HomePanel","on":true)"), start, 1e-3);
    EXPECT_NEAR(TimeOf(R"("path":"Canvas/HomePanel/Title","on":true)"), start + 0.4, 0.02);
    EXPECT_NEAR(TimeOf(R"("path":"Canvas/HomePanel/PlayButton","on":true)"), start + 0.8, 0.02);
    EXPECT_FALSE(Traced(R"("level":"error")")) << TraceText();
}

TEST_F(LoadingScene, AOneFrameReadFillsTheBarAtOnceAndProgressPointFourFiveShowsHalf) {
    struct Case {
        const char* what;
        size_t bytes;
        std::vector<float> fills;  // in the frames of the loading screen
    } cases[] = {
        {"read within one frame", 100, {0.0f, 1.0f}},
        {"read in two", SceneManager::kBytesPerFrame + 100, {0.0f, 0.5f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shown_.clear();
        StartOwnList("Next", SceneOfSize(c.bytes));
        Frames(static_cast<int>(c.fills.size()));
        ASSERT_EQ(shown_.size(), c.fills.size());
        for (size_t f = 0; f < c.fills.size(); ++f) EXPECT_NEAR(shown_[f]->fill, c.fills[f], 1e-6f) << "frame " << f + 1;
        EXPECT_EQ(active(), "Next") << "activated right after the full bar";
    }
}

TEST_F(LoadingScene, ALoadThatCannotStartOrReadSaysSoOnTheScreenAndInTheLog) {
    struct Case {
        const char* what;
        std::string next, text, logged;
    } cases[] = {
        {"no scene after it", "", "", "scenes.json: no scene follows \"Loading\""},
        {"a scene file that is not there", "Next", "", "scenes/Next.json: cannot open"},
        {"a scene file that is not JSON", "Next", R"({"objects": [)", "scenes/Next.json: /: bad JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log_.clear();
        StartOwnList(c.next, c.text);
        Frames(30);
        EXPECT_EQ(active(), "Loading");
        EXPECT_TRUE(Logged(c.logged)) << (log_.empty() ? "nothing logged" : log_.front().second);
        const LoadingScreen& screen = *FindObjectOfType<LoadingScreen>();
        EXPECT_TRUE(screen.failureMessage->activeSelf());
        EXPECT_EQ(screen.canvasGroup->alpha, 0.0f) << "no bar that never fills";
    }
}

TEST_F(LoadingScene, TheAppStartsThereAndTheReloadsAfterALevelSkipIt) {
    test::TempDir dir;
    Options o;
    o.headless = true;
    o.autoplay = true;  // one level won, to the next one's home screen
    o.assetsDir = test::GameAssetsDir();
    o.dataDir = dir.path() + "/data";
    o.traceFile = dir.path() + "/trace.jsonl";
    ASSERT_EQ(HeadlessRunner(o).Run(), 0);
    const std::string trace = test::ReadFile(o.traceFile), mark = R"("ev":"scene","name":")";
    std::string scenes;
    for (size_t at = trace.find(mark); at != std::string::npos; at = trace.find(mark, at)) {
        at += mark.size();
        scenes += trace.substr(at, trace.find('"', at) - at) + " ";
    }
    EXPECT_EQ(scenes, "Loading Play Play ");
}
