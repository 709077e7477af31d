/*
 * Drives a scene frame by frame for a test and gathers the trace it produces. StartGame comes
 * first: it builds the engine, installs the sink that fills trace_ and sets frame_ to zero. Script
 * and RunUntil share that counter, as script time is frame_ / 60. Steer and LetGo only queue
 * touches, and the trace queries search the collected lines as plain text.
 */
#include "tests/support/GameRun.h"

#include "game/levels/LevelManager.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/data/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/services/PublisherSdk.h"

#include <cstdlib>

namespace dt::test {

void GameRun::TearDown() {
    // The sink captures this fixture, so it must not outlive it.
    Trace::SetSink(nullptr);
    EngineTest::TearDown();
}

void GameRun::StartGame(const std::string& scene, uint64_t seed, float sdkDelay, const std::vector<std::string>& levels) {
    DestroyEngine();
    trace_.clear();
    scriptText_.clear();
    script_ = dt::Script();
    frame_ = 0;
    Trace::SetSink([this](std::string_view line) { trace_.emplace_back(line); });
    PublisherSdk::BeginRun(sdkDelay);
    EngineConfig config;
    config.dataDir = data_->path();
    config.assetsDir = GameAssetsDir();
    config.seed = seed;
    config.quiet = true;
    engine_ = std::make_unique<Engine>(config);
    Screen::SetSize(1080, 1920);
    bool loaded = engine_->scenes().LoadSceneNow(scene);
    std::string errors;
    for (auto& [level, text] : log_) errors += text + "\n";
    ASSERT_TRUE(loaded) << errors;
    // The level is spawned in the manager's Start, at the first frame: there is time to swap the list.
    auto* manager = engine_->activeScene()->FindObjectOfType<LevelManager>();
    if (!manager || levels.empty()) return;
    manager->levels.clear();
    for (const std::string& path : levels) {
        std::string error;
        manager->levels.push_back(Assets::LoadTemplate(path, error));
        ASSERT_TRUE(manager->levels.back()) << error;
    }
}

void GameRun::Script(const std::string& lines) {
    // The whole text is parsed again at each call, so new lines join the earlier ones.
    scriptText_ += lines + "\n";
    std::string error;
    ASSERT_TRUE(script_.Parse("test script", scriptText_, error)) << error;
    script_.SkipUntil(static_cast<double>(frame_) / 60.0);  // what already ran stays done
}

void GameRun::RunUntil(double seconds) {
    // RunUntil(3.0) stops after frame 180. The 1e-9 keeps rounding from losing that last frame,
    // and a time already reached runs none.
    while (static_cast<double>(frame_ + 1) / 60.0 <= seconds + 1e-9) {
        ++frame_;
        script_.ApplyDue(static_cast<double>(frame_) / 60.0);
        engine_->Tick(1.0f / 60.0f);
    }
}

GameObject& GameRun::Find(const std::string& path) const {
    GameObject* o = engine_->activeScene()->FindByPath(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
}

void GameRun::Steer(Vec3 heading) {
    const Vec2 centre{540, 700};
    if (!held_) Input::Current().QueueDown(0, centre);
    held_ = true;
    // Height is ignored, so the heading needs some length on the ground. A heading of (0, 0, 1)
    // moves the finger to (540, 850).
    Vec3 d = glm::normalize(Vec3(heading.x, 0, heading.z));
    Input::Current().QueueMove(0, centre + Vec2(d.x, d.z) * 150.0f);
}

void GameRun::LetGo() {
    if (held_) Input::Current().QueueUp(0, {540, 700});
    held_ = false;
}

bool GameRun::Traced(const std::string& fragment) const { return CountTraced(fragment) > 0; }

int GameRun::CountTraced(const std::string& fragment) const {
    int n = 0;
    for (auto& line : trace_) n += line.find(fragment) != std::string::npos;
    return n;
}

double GameRun::TimeOf(const std::string& fragment) const {
    // Skips the five characters {"t": that open a line; atof then reads up to the end of the
    // number.
    for (auto& line : trace_)
        if (line.find(fragment) != std::string::npos) return std::atof(line.c_str() + 5);
    return -1.0;
}

std::string GameRun::TraceText() const {
    std::string s;
    for (auto& line : trace_) s += line + "\n";
    return s;
}

}  // namespace dt::test
