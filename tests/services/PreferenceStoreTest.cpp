// The preference store: persistence, atomic writes, corrupt files moved aside.
#include "platform/services/PreferenceStore.h"
#include "tests/support/TestEngine.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace dt;
namespace fs = std::filesystem;

class PreferenceStoreTest : public test::EngineTest {
protected:
    std::string File() const { return data_->path() + "/prefs.json"; }
    // The writer's temporary files left in the folder.
    int TemporaryFiles() const {
        int n = 0;
        // The bool from starts_with adds 0 or 1, so prefs.json itself and the .corrupt files are
        // not counted.
        for (auto& e : fs::directory_iterator(data_->path()))
            n += e.path().filename().string().starts_with("prefs.json.tmp");
        return n;
    }
};

TEST_F(PreferenceStoreTest, KeepValuesAcrossRunsAndWriteAtTheEndOfTheFrame) {
    MakeEngine();
    EXPECT_EQ(Preferences::GetInt("Level", 1), 1) << "a missing file is an empty store";
    EXPECT_FALSE(Preferences::HasKey("Level"));
    Preferences::SetInt("Level", 3);
    Preferences::SetInt("Coin", 250);
    EXPECT_FALSE(fs::exists(File())) << "written after the end of the frame";
    Frames(1);
    // Frames(1) lets the end of a frame pass, and Flush must return true before the file is looked
    // for, so the check does not depend on how far the write has come.
    ASSERT_TRUE(engine_->GetSystem<PreferenceStore>()->Flush());
    EXPECT_TRUE(fs::exists(File()));
    // No frame or Flush follows these two changes, so only the end of the engine can bring them to
    // disk.
    Preferences::DeleteKey("Coin");
    Preferences::SetInt("Session", 2);
    DestroyEngine();  // the engine's end writes what changed since

    MakeEngine();
    EXPECT_EQ(Preferences::GetInt("Level", 1), 3);
    EXPECT_EQ(Preferences::GetInt("Session", 1), 2);
    EXPECT_FALSE(Preferences::HasKey("Coin"));
}

TEST_F(PreferenceStoreTest, CorruptFileIsMovedAsideAndTheStoreStartsEmpty) {
    // Besides broken JSON and wrong types, the list holds numbers that do not fit: 99999999999 is
    // above the 2147483647 of a 32-bit int, 18446744073709551615 is 2^64 - 1, and 1e400 is beyond
    // the range of a double.
    for (const char* bad : {"{\"Level\": 3, \"Coin\": ", "[1, 2]", "{\"Level\": \"three\"}", "{\"Coin\": 99999999999}",
                            "{\"Coin\": 18446744073709551615}", "{\"Coin\": 1e400}", "{\"Coin\": -1e400}",
                            "{\"Coin\": 123456789012345678901234567890}"}) {
        test::WriteFile(File(), bad);
        MakeEngine();
        EXPECT_FALSE(Preferences::HasKey("Level")) << bad;
        EXPECT_TRUE(Logged("prefs.json")) << bad;
        EXPECT_EQ(test::ReadFile(File() + ".corrupt"), bad) << "nothing stored is lost";
        EXPECT_FALSE(fs::exists(File()));
        DestroyEngine();
        // The plain .corrupt name must be free for the next case, or its file would get a numbered
        // name. The log is emptied so that Logged cannot match a line of an earlier case.
        fs::remove(File() + ".corrupt");
        log_.clear();
    }
}

TEST_F(PreferenceStoreTest, ASecondCorruptFileKeepsTheFirst) {
    for (const char* bad : {"{\"Level\": ", "{\"Coin\": ", "[]"}) {
        test::WriteFile(File(), bad);
        MakeEngine();
        DestroyEngine();
    }
    // The first file keeps the plain name and later ones are numbered from 2, so the order of the
    // loop decides which text is expected where.
    EXPECT_EQ(test::ReadFile(File() + ".corrupt"), "{\"Level\": ");
    EXPECT_EQ(test::ReadFile(File() + ".corrupt-2"), "{\"Coin\": ");
    EXPECT_EQ(test::ReadFile(File() + ".corrupt-3"), "[]");
}

// Only a missing file is a first start: a file that is there but cannot be
// read is never saved over, and reading it neither blocks nor runs unbounded.
TEST_F(PreferenceStoreTest, AnUnreadableFileIsLoggedAndLeftAsItIs) {
    // make puts the obstacle at the path it is given. The file that is too large is valid JSON
    // padded with 2 << 20 = 2097152 spaces, so only its size can be the reason to refuse it.
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
    } cases[] = {
        {"a folder", [](const std::string& f) { fs::create_directories(f + "/inner"); }},
        {"a FIFO", [](const std::string& f) { ASSERT_EQ(mkfifo(f.c_str(), 0644), 0); }},
        {"a link to an endless device", [](const std::string& f) { fs::create_symlink("/dev/zero", f); }},
        {"a file too large", [](const std::string& f) { test::WriteFile(f, "{\"Level\": 3" + std::string(2 << 20, ' ') + "}"); }},
        {"a file without read permission",
         [](const std::string& f) {
             // Written before the permissions are taken away, since afterwards the file could not
             // be opened for writing.
             test::WriteFile(f, "{\"Level\": 3}");
             fs::permissions(f, fs::perms::none);
         }},
    };
    for (const Case& c : cases) {
        if (std::string(c.what) == "a file without read permission" && geteuid() == 0) continue;  // root reads it
        c.make(File());
        // symlink_status looks at the link itself, not at the device behind it, so a link replaced
        // by a regular file would show up in the comparison below.
        auto before = fs::symlink_status(File()).type();
        MakeEngine();
        EXPECT_TRUE(Logged("cannot read " + File())) << c.what;
        EXPECT_EQ(Preferences::GetInt("Level", 1), 1) << c.what;
        Preferences::SetInt("Level", 5);
        Frames(2);
        // Level was changed to 5 and is not saved, yet Flush returns true: leaving an unreadable
        // file alone does not count as a failed write.
        EXPECT_TRUE(engine_->GetSystem<PreferenceStore>()->Flush()) << c.what;
        DestroyEngine();
        EXPECT_EQ(fs::symlink_status(File()).type(), before) << c.what << ": the file is kept";
        EXPECT_EQ(TemporaryFiles(), 0) << c.what;
        // Permissions are restored for the clean-up, but not through a link, because
        // fs::permissions follows it and would act on the device.
        if (!fs::is_symlink(File())) fs::permissions(File(), fs::perms::owner_all);
        fs::remove_all(File());
        log_.clear();
    }
}

TEST_F(PreferenceStoreTest, ANegativeCountIsCorruptAndKeptUntilTheNextChange) {
    test::WriteFile(File(), "{\"Coin\": -40, \"Level\": 3}");
    MakeEngine();
    auto& store = *engine_->GetSystem<PreferenceStore>();
    // GetCount gives the default in place of -40. It is called twice so that the error count below
    // can show that only one of the calls logs.
    EXPECT_EQ(Preferences::GetCount("Coin", 0), 0);
    EXPECT_EQ(Preferences::GetCount("Coin", 0), 0);
    EXPECT_EQ(Preferences::GetCount("Level", 1), 3);
    EXPECT_EQ(Preferences::GetInt("Coin", 0), -40) << "a key that may be negative reads as it is";
    size_t errors = 0;
    for (auto& [level, text] : log_) errors += level == LogLevel::Error && text.find("/Coin") != std::string::npos;
    EXPECT_EQ(errors, 1u) << "logged once";
    Frames(2);
    store.Flush();
    // The one-line text proves that no save took place: a save writes the indented form expected
    // at the end of the test.
    EXPECT_EQ(test::ReadFile(File()), "{\"Coin\": -40, \"Level\": 3}") << "nothing overwritten yet";
    Preferences::SetInt("Coin", 10);
    DestroyEngine();
    // A save writes the whole store, so the untouched Level must come through beside the new Coin.
    EXPECT_EQ(test::ReadFile(File()), "{\n  \"Coin\": 10,\n  \"Level\": 3\n}\n");
}

// Files planted in the folder under the writer's names are never followed.
TEST_F(PreferenceStoreTest, PlantedTemporaryNamesNeitherBlockNorLeadOutside) {
    test::TempDir outside;
    std::string target = outside.path() + "/victim";
    test::WriteFile(target, "keep me");
    // A writer that opened this fixed name would write through the link and replace the text of
    // victim.
    fs::create_symlink(target, File() + ".tmp");
    // A folder cannot be opened as a file for writing, so a writer that met this name would have
    // to go on to another one.
    fs::create_directories(File() + ".tmp-000000");
    MakeEngine();
    Preferences::SetInt("Coin", 5);
    Frames(1);
    EXPECT_TRUE(engine_->GetSystem<PreferenceStore>()->Flush());
    EXPECT_EQ(test::ReadFile(target), "keep me");
    EXPECT_EQ(test::ReadFile(File()), "{\n  \"Coin\": 5\n}\n");
}

// A save killed midway leaves its temporary file; the next start removes it,
// but not one that another copy of the game may be writing now.
TEST_F(PreferenceStoreTest, TemporaryFilesLeftByAKilledSaveGoAtTheNextStart) {
    test::WriteFile(File() + ".tmp-Ab12Cd", "{\"Coin\": 1");
    // Age separates the two leftovers: this one is set back an hour and counts as abandoned, while
    // the next keeps the present time and could belong to a save still running.
    fs::last_write_time(File() + ".tmp-Ab12Cd", fs::file_time_type::clock::now() - std::chrono::hours(1));
    test::WriteFile(File() + ".tmp-Ef34Gh", "{\"Coin\": 2");
    MakeEngine();
    EXPECT_FALSE(fs::exists(File() + ".tmp-Ab12Cd"));
    EXPECT_TRUE(fs::exists(File() + ".tmp-Ef34Gh"));
}

// Two copies of the game on one data folder: each save replaces the file whole.
TEST_F(PreferenceStoreTest, TwoStoresOnOneFolderSaveEveryRound) {
    // Atomic because both threads may add to it.
    std::atomic<int> failures{0};
    auto play = [&](const char* key) {
        PreferenceStore store(data_->path());
        for (int round = 1; round <= 300; ++round) {
            store.SetInt(key, round);
            if (!store.Flush()) ++failures;
        }
    };
    std::thread a(play, "A"), b(play, "B");
    a.join();
    b.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(TemporaryFiles(), 0);
    auto doc = nlohmann::json::parse(test::ReadFile(File()));
    // A store knows its own key and what it read when it was made, so the last save to land may
    // carry an old value of the other key or none. Only one of the two is sure to be 300.
    EXPECT_TRUE(doc.value("A", 0) == 300 || doc.value("B", 0) == 300);
}

TEST_F(PreferenceStoreTest, AWriterKilledMidWriteLeavesOldOrNewContent) {
    // A child process saves a rising counter as fast as it can; it is killed
    // at varied moments after its first save, and each time the file must
    // still read whole.
    int lastSeen = -1;
    for (int round = 0; round < 25; ++round) {
        int ready[2];
        // The pipe holds the parent back until the child has finished its first Flush, so that
        // there is a file to check however early the kill comes.
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            PreferenceStore store(data_->path());
            // The loop has no exit, so the child cannot run on into the parent's checks and ends
            // only by the signal. Starting at the stored n plus 1 keeps the counter rising from
            // round to round.
            for (int n = store.GetInt("n", 0) + 1;; ++n) {
                store.SetInt("n", n);
                // Tied to n so that a mixture of two saves would show: n = 12 must come with a
                // padding of 84.
                store.SetInt("padding", n * 7);
                store.Flush();
                if (ready[1] >= 0) {
                    (void)!write(ready[1], "!", 1);  // the parent may start counting down now
                    close(ready[1]);
                    ready[1] = -1;
                }
            }
        }
        // The parent gives up its copy of the write end. Otherwise the read below would wait
        // forever if the child died before writing, instead of returning 0 and failing the
        // assertion.
        close(ready[1]);
        char byte;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        // Spreads the kills over 0 to 1999 microseconds: round 1 waits 137, round 14 waits 1918,
        // and round 15 wraps round to 55.
        usleep(static_cast<useconds_t>(round * 137 % 2000));
        kill(child, SIGKILL);
        // Waits until the child is really gone, so that nothing writes to the file while it is
        // read or while the next round starts.
        waitpid(child, nullptr, 0);
        // With exceptions turned off, a torn file gives a discarded value, which the next line
        // reports together with the text.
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
        // The folder can still be listed and entered, but no file can be created in it.
        fs::permissions(data_->path(), fs::perms::owner_read | fs::perms::owner_exec);
        MakeEngine();
    }
    Preferences::SetInt("Coin", 5);
    // Several frames pass with the value unsaved, so a store that logged at each failed attempt
    // would give more than one error.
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
    // Coin has been 1, 2 and 3, and the last value has seen no frame. The engine's end must write
    // it after any earlier write, or 1 or 2 would remain in the file.
    DestroyEngine();
    EXPECT_EQ(test::ReadFile(File()), "{\n  \"Coin\": 3,\n  \"Say \\\"hi\\\"\": -7\n}\n");
    EXPECT_EQ(TemporaryFiles(), 0);
}

TEST_F(PreferenceStoreTest, AWriteThatFailsIsReportedOnceAndTriedAgain) {
    MakeEngine();
    // Made after the engine, so that the start finds no file and saving stays on. A folder that is
    // there beforehand is the unreadable case, in which Flush returns true.
    fs::create_directories(File() + "/inner");  // the folder takes files, but not this name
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

    // No new SetInt is needed once the way is clear: the failed change still counts as unsaved,
    // and the following frame and Flush write it.
    fs::remove_all(File());
    Frames(1);
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(test::ReadFile(File()), "{\n  \"Coin\": 5\n}\n");
}
