// The preference store: persistence, atomic writes, corrupt files moved aside.
#include "platform/services/PreferenceStore.h"
#include "tests/support/TestEngine.h"

#include <nlohmann/json.hpp>

#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

using namespace dt;
namespace fs = std::filesystem;

class PreferenceStoreTest : public test::EngineTest {
protected:
    std::string File() const { return data_->path() + "/prefs.json"; }
};

TEST_F(PreferenceStoreTest, KeepValuesAcrossRunsAndWriteAtTheEndOfTheFrame) {
    MakeEngine();
    EXPECT_EQ(Preferences::GetInt("Level", 1), 1) << "a missing file is an empty store";
    EXPECT_FALSE(Preferences::HasKey("Level"));
    Preferences::SetInt("Level", 3);
    Preferences::SetInt("Coin", 250);
    EXPECT_FALSE(fs::exists(File())) << "written after the end of the frame";
    Frames(1);
    ASSERT_TRUE(engine_->GetSystem<PreferenceStore>()->Flush());
    EXPECT_TRUE(fs::exists(File()));
    Preferences::DeleteKey("Coin");
    Preferences::SetInt("Session", 2);
    DestroyEngine();  // the engine's end writes what changed since

    MakeEngine();
    EXPECT_EQ(Preferences::GetInt("Level", 1), 3);
    EXPECT_EQ(Preferences::GetInt("Session", 1), 2);
    EXPECT_FALSE(Preferences::HasKey("Coin"));
}

TEST_F(PreferenceStoreTest, CorruptFileIsMovedAsideAndTheStoreStartsEmpty) {
    for (const char* bad : {"{\"Level\": 3, \"Coin\": ", "[1, 2]", "{\"Level\": \"three\"}", "{\"Coin\": 99999999999}"}) {
        test::WriteFile(File(), bad);
        MakeEngine();
        EXPECT_FALSE(Preferences::HasKey("Level")) << bad;
        EXPECT_TRUE(Logged("prefs.json")) << bad;
        EXPECT_EQ(test::ReadFile(File() + ".corrupt"), bad) << "nothing stored is lost";
        EXPECT_FALSE(fs::exists(File()));
        DestroyEngine();
        log_.clear();
    }
}

TEST_F(PreferenceStoreTest, AWriterKilledMidWriteLeavesOldOrNewContent) {
    // A child process saves a rising counter as fast as it can; it is killed
    // at varied moments after its first save, and each time the file must
    // still read whole.
    int lastSeen = -1;
    for (int round = 0; round < 25; ++round) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            PreferenceStore store(data_->path());
            for (int n = store.GetInt("n", 0) + 1;; ++n) {
                store.SetInt("n", n);
                store.SetInt("padding", n * 7);
                store.Flush();
                if (ready[1] >= 0) {
                    (void)!write(ready[1], "!", 1);  // the parent may start counting down now
                    close(ready[1]);
                    ready[1] = -1;
                }
            }
        }
        close(ready[1]);
        char byte;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        usleep(static_cast<useconds_t>(round * 137 % 2000));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        auto doc = nlohmann::json::parse(test::ReadFile(File()), nullptr, false);
        ASSERT_FALSE(doc.is_discarded()) << "round " << round << ": " << test::ReadFile(File());
        int n = doc.at("n").get<int>();
        EXPECT_GE(n, lastSeen);
        EXPECT_EQ(doc.at("padding").get<int>(), n * 7);
        lastSeen = n;
    }
    EXPECT_GT(lastSeen, 0);
}

TEST_F(PreferenceStoreTest, UnwritableFolderIsReportedOnceAndTheGameGoesOn) {
    if (geteuid() == 0) {
        // root writes anywhere; a file in the way of the folder fails for everyone
        test::WriteFile(data_->path() + "/blocked", "");
        EngineConfig config;
        config.dataDir = data_->path() + "/blocked/inner";
        config.quiet = true;
        config.assetsDir = test::FixturesDir();
        engine_ = std::make_unique<Engine>(config);
    } else {
        fs::permissions(data_->path(), fs::perms::owner_read | fs::perms::owner_exec);
        MakeEngine();
    }
    Preferences::SetInt("Coin", 5);
    Frames(3);
    EXPECT_TRUE(Logged("preferences not saved"));
    size_t errors = 0;
    for (auto& [level, text] : log_) errors += level == LogLevel::Error;
    EXPECT_EQ(errors, 1u);
    EXPECT_EQ(Preferences::GetInt("Coin"), 5);
}

TEST_F(PreferenceStoreTest, TheNewestValuesAreOnDiskWhenTheEngineEnds) {
    MakeEngine();
    Preferences::SetInt("Coin", 1);
    Frames(1);  // a write under way
    Preferences::SetInt("Coin", 2);
    Preferences::SetInt("Say \"hi\"", -7);
    Frames(1);  // waits behind it
    Preferences::SetInt("Coin", 3);
    DestroyEngine();
    EXPECT_EQ(test::ReadFile(File()), "{\n  \"Coin\": 3,\n  \"Say \\\"hi\\\"\": -7\n}\n");
    EXPECT_FALSE(fs::exists(File() + ".tmp"));
}

TEST_F(PreferenceStoreTest, AWriteThatFailsIsReportedOnceAndTriedAgain) {
    MakeEngine();
    fs::create_directories(File() + ".tmp");  // the folder takes files, but not this one
    Preferences::SetInt("Coin", 5);
    Frames(1);
    auto& store = *engine_->GetSystem<PreferenceStore>();
    EXPECT_FALSE(store.Flush());
    Frames(3);
    EXPECT_FALSE(store.Flush());
    size_t errors = 0;
    for (auto& [level, text] : log_)
        errors += level == LogLevel::Error && text.find("preferences not saved") != std::string::npos;
    EXPECT_EQ(errors, 1u);
    EXPECT_EQ(Preferences::GetInt("Coin"), 5);

    fs::remove(File() + ".tmp");
    Frames(1);
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(test::ReadFile(File()), "{\n  \"Coin\": 5\n}\n");
}
