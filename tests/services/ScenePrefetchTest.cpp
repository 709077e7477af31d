// The scene prefetch only warms the parse cache: what a load builds and the
// errors it reports are those of a load without it.
#include "platform/data/Assets.h"
#include "platform/data/ParsedFiles.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/SceneManager.h"
#include "platform/services/ScenePrefetch.h"
#include "platform/services/WorkerPool.h"
#include "tests/support/TestEngine.h"

#include <nlohmann/json.hpp>

#include <filesystem>

using namespace dt;

namespace {
const char* const kScene = R"({"objects": [{"template": "templates/Block.json"}]})";
}

class ScenePrefetchTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        assets_ = std::make_unique<test::TempDir>();
        std::filesystem::create_directories(assets_->path() + "/scenes");
        std::filesystem::create_directories(assets_->path() + "/templates");
        test::WriteFile(assets_->path() + "/scenes/Cave.json", kScene);
    }
    void TearDown() override {
        SceneLoader::SetPrefetch(&ScenePrefetch::Run);
        EngineTest::TearDown();
    }
    void WriteBlock(const std::string& text) { test::WriteFile(assets_->path() + "/templates/Block.json", text); }
    // The errors logged by a fresh engine's load of the scene.
    std::vector<std::string> LoadErrors() {
        log_.clear();
        MakeEngine(assets_->path());
        engine_->scenes().LoadSceneNow("Cave");
        std::vector<std::string> errors;
        for (auto& [level, text] : log_)
            if (level == LogLevel::Error) errors.push_back(text);
        return errors;
    }

    std::unique_ptr<test::TempDir> assets_;
};

TEST_F(ScenePrefetchTest, ATemplateChangedAfterThePrefetchIsReadAsItIsNow) {
    WriteBlock(R"({"name": "Before"})");
    MakeEngine(assets_->path());
    ScenePrefetch::Run(nlohmann::json::parse(kScene));
    WriteBlock(R"({"name": "After"})");
    std::string error;
    TemplateRef block = Assets::LoadTemplate("templates/Block.json", error);
    ASSERT_TRUE(block) << error;
    EXPECT_EQ(block->name, "After");
}

TEST_F(ScenePrefetchTest, ABrokenTemplateGivesTheErrorsOfALoadWithoutPrefetch) {
    const char* const broken[] = {
        R"({"name": "Block",)",                              // not JSON
        R"({"name": "Block", "layer": 1e999})",              // a number no double holds
        R"({"name": "Block", "components": [{"type": 1}]})",  // valid JSON, bad data
    };
    for (const char* text : broken) {
        WriteBlock(text);
        SceneLoader::SetPrefetch(nullptr);
        const std::vector<std::string> without = LoadErrors();
        SceneLoader::SetPrefetch(&ScenePrefetch::Run);
        EXPECT_FALSE(without.empty()) << text;
        EXPECT_EQ(LoadErrors(), without) << text;
    }
}

// The build may parse a file before the workers reach it; the files that one
// names are still read ahead.
TEST_F(ScenePrefetchTest, FilesNamedByAFileTheBuildParsedFirstAreStillReadAhead) {
    const char* const shelf = R"({"name": "Shelf", "children": [{"template": "templates/Block.json"}]})";
    const char* const block = R"({"name": "Block", "children": [{"template": "templates/Pebble.json"}]})";
    test::WriteFile(assets_->path() + "/templates/Shelf.json", shelf);
    WriteBlock(block);
    test::WriteFile(assets_->path() + "/templates/Pebble.json", R"({"name": "Pebble"})");
    MakeEngine(assets_->path());
    ParsedFiles::Keep("templates/Block.json", block, std::make_shared<nlohmann::json>(nlohmann::json::parse(block)));

    ScenePrefetch::Run(nlohmann::json::parse(R"({"objects": [{"template": "templates/Shelf.json"}]})"));
    WorkerPool::Current().Shutdown();  // finishes the reading ahead

    EXPECT_TRUE(ParsedFiles::Contains("templates/Shelf.json"));
    EXPECT_TRUE(ParsedFiles::Contains("templates/Pebble.json"));
}
