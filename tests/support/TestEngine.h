// A fresh engine for one test: its own empty data folder, quiet log, and a
// list of what was logged.
#pragma once

#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace dt::test {

// A temporary folder that is removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Sets the screen's size for one test and puts the former size back after.
class ScreenSizeFor {
public:
    ScreenSizeFor(int width, int height);
    ~ScreenSizeFor();

private:
    int width_, height_;
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes (or remakes) the engine over the same data folder.
    Engine& MakeEngine(const std::string& assetsDir = "");
    void DestroyEngine();
    // Makes the scene of a JSON text the active one, its objects awake
    // (a failure for every load error).
    Scene& LoadJson(const std::string& json);
    // Runs frames of 1/60 s.
    void Frames(int count);
    void Seconds(double seconds);
    bool Logged(const std::string& fragment, LogLevel level = LogLevel::Error) const;

    // A field of a component by its registered name, private ones too.
    template <class V, class C>
    static V& FieldOf(C& component, const char* name) {
        const FieldInfo* f = component.type().FindField(name);
        EXPECT_NE(f, nullptr) << name;
        return *static_cast<V*>(f->address(component));
    }

    std::unique_ptr<TempDir> data_;
    std::unique_ptr<Engine> engine_;
    std::vector<std::pair<LogLevel, std::string>> log_;
    int sink_ = 0;
};

// The test fixtures folder, tests/fixtures.
std::string FixturesDir();
std::string GameAssetsDir();
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& text);

}  // namespace dt::test
