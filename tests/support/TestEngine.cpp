/*
 * Gives each test an engine of its own and helpers to drive it. SetUp creates the data folder and
 * a log sink that fills log_. MakeEngine then has to run before LoadJson, Frames or Seconds, since
 * those use engine_ without a check. LoadJson builds a scene, hands it to the engine and finishes
 * its objects, and Logged searches what the sink collected.
 */
#include "tests/support/TestEngine.h"

#include "platform/core/Screen.h"
#include "platform/data/SceneLoader.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdlib.h>

namespace dt::test {

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "dinothaw-test-XXXXXX").string();
    // mkdtemp writes the unique name over the X's in place, so it needs the string's own writable
    // buffer.
    char* made = mkdtemp(pattern.data());
    path_ = made ? made : pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // Owner rights are added first because a folder made read-only by a test could not be emptied.
    // The error_code overloads report failure without throwing from a destructor.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

ScreenSizeFor::ScreenSizeFor(int width, int height) : width_(Screen::width()), height_(Screen::height()) {
    Screen::SetSize(width, height);
}

ScreenSizeFor::~ScreenSizeFor() { Screen::SetSize(width_, height_); }

void EngineTest::SetUp() {
    data_ = std::make_unique<TempDir>();
    sink_ = Log::AddSink([this](LogLevel level, std::string_view text) { log_.emplace_back(level, std::string(text)); });
}

void EngineTest::TearDown() {
    // The engine goes first, so whatever it logs while shutting down still reaches the sink and
    // its data folder still exists.
    DestroyEngine();
    Log::RemoveSink(sink_);
    data_.reset();
}

Engine& EngineTest::MakeEngine(const std::string& assetsDir) {
    // Without this, the old engine would live until the assignment below, overlapping with the new
    // one.
    DestroyEngine();
    EngineConfig config;
    config.dataDir = data_->path();
    config.assetsDir = assetsDir.empty() ? FixturesDir() : assetsDir;
    config.quiet = true;
    engine_ = std::make_unique<Engine>(config);
    return *engine_;
}

void EngineTest::DestroyEngine() { engine_.reset(); }

Scene& EngineTest::LoadJson(const std::string& json) {
    std::vector<DataError> errors;
    auto scene = SceneLoader::BuildScene("Test", "test.json", json, errors);
    for (auto& e : errors) ADD_FAILURE() << e.Text();
    // The move below empties the unique_ptr, so the raw pointer is kept for the calls after it.
    Scene* s = scene.get();
    engine_->ReplaceScene(std::move(scene));
    s->FinishConstruction(s->Roots());
    return *s;
}

void EngineTest::Frames(int count) {
    for (int i = 0; i < count; ++i) engine_->Tick(1.0f / 60.0f);
}

// Adding 0.5 rounds to the nearest frame: 0.33 s is 19.8 frames and runs 20.
void EngineTest::Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }

bool EngineTest::Logged(const std::string& fragment, LogLevel level) const {
    for (auto& [l, text] : log_)
        if (l == level && text.find(fragment) != std::string::npos) return true;
    return false;
}

std::string FixturesDir() { return DT_TEST_ASSETS; }
std::string GameAssetsDir() { return DT_GAME_ASSETS; }

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteFile(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace dt::test
