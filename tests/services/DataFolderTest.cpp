// Files in the data folder: create, open, close, delete, the binary
// serializer, and every failure as a description rather than an exception.
#include "platform/services/DataFolder.h"
#include "tests/support/TestEngine.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace dt;
namespace fs = std::filesystem;

// Drives DataFolder and the DataFile objects it returns against real files in the engine's data
// folder. Calls report through a success value and an error string passed by reference, and the
// tests check both, along with what is left on disk. MakeEngine comes first in each test, before
// PathOf asks DataFolder for its path. The later tests bring in conditions set up by the operating
// system: permissions, symbolic links and a FIFO.
class DataFolderTest : public test::EngineTest {
protected:
    std::string PathOf(const std::string& name) { return DataFolder::Path() + "/" + name; }
};

TEST_F(DataFolderTest, CreateTruncatesOpenReadsAndDeleteRemoves) {
    MakeEngine();
    EXPECT_EQ(DataFolder::Path(), data_->path());
    // The string starts non-empty, since otherwise the check that success clears it would prove
    // nothing.
    std::string file = PathOf("file.data"), error = "stale";
    EXPECT_FALSE(DataFolder::Exists(file));

    test::WriteFile(file, "left by an older version");
    DataFile created = DataFolder::Create(file, error);
    EXPECT_TRUE(created.IsOpen());
    EXPECT_EQ(error, "") << "success clears the description";
    EXPECT_TRUE(created.Close(error));
    EXPECT_FALSE(created.IsOpen());
    EXPECT_EQ(fs::file_size(file), 0u) << "create truncates";

    test::WriteFile(file, "kept");
    {
        DataFile opened = DataFolder::Open(file, error);
        ASSERT_TRUE(opened.IsOpen()) << error;
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(opened.ReadAll(bytes, error));
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "kept");
        // Passes back the bytes just read, so the refusal comes from the way the file was opened
        // and not from empty input.
        EXPECT_FALSE(opened.Write(bytes, error)) << "opened for reading only";
        EXPECT_NE(error.find(file), std::string::npos) << error;
    }  // closed with the object
    EXPECT_EQ(test::ReadFile(file), "kept");

    EXPECT_TRUE(DataFolder::Delete(file, error));
    EXPECT_FALSE(DataFolder::Exists(file));
}

TEST_F(DataFolderTest, FailuresComeBackAsDescriptions) {
    MakeEngine();
    fs::create_directories(PathOf("folder"));
    // Each call is reduced to a bool, so opening, creating and deleting share one loop. The
    // messages are compared whole: operation, path, reason.
    struct Case {
        const char* what;
        std::function<bool(std::string&)> call;
        std::string expected;
    } cases[] = {
        {"open a missing file", [&](std::string& e) { return DataFolder::Open(PathOf("none"), e).IsOpen(); },
         "cannot open " + PathOf("none") + ": No such file or directory"},
        {"delete a missing file", [&](std::string& e) { return DataFolder::Delete(PathOf("none"), e); },
         "cannot delete " + PathOf("none") + ": No such file or directory"},
        {"create inside a missing folder",
         [&](std::string& e) { return DataFolder::Create(PathOf("no/file.data"), e).IsOpen(); },
         "cannot create " + PathOf("no/file.data") + ": No such file or directory"},
        {"open a folder", [&](std::string& e) { return DataFolder::Open(PathOf("folder"), e).IsOpen(); },
         "cannot open " + PathOf("folder") + ": not a regular file"},
    };
    for (auto& c : cases) {
        std::string error;
        EXPECT_FALSE(c.call(error)) << c.what;
        EXPECT_EQ(error, c.expected) << c.what;
    }
    // The path does exist on disk, so Exists has to look at the type of the entry too.
    EXPECT_FALSE(DataFolder::Exists(PathOf("folder"))) << "a folder is not a file";

    DataFile none;
    std::string error = "stale";
    EXPECT_TRUE(none.Close(error)) << "closing what never opened is harmless";
    EXPECT_EQ(error, "");
}

// Permissions do not bind the superuser, so the attempt runs in a child
// process that gives up its privileges first.
TEST_F(DataFolderTest, ReadOnlyFolderRefusesToCreate) {
    MakeEngine();
    std::string folder = PathOf("readonly"), file = folder + "/file.data";
    fs::create_directories(folder);
    fs::permissions(data_->path(), fs::perms::owner_all | fs::perms::others_exec);
    // Neither the owner nor others may write. Creation is therefore refused both to an ordinary
    // user who owns the folder and to a child that has changed its user id.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                fs::perms::others_exec);
    // After fork the child has its own copy of memory, so its error text has to come back through
    // a pipe.
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, so it never runs the rest of the test or the cleanup that
    // belongs to the parent. Its status is 0 for a refused creation, 1 if the file opened or the
    // pipe write failed, and 2 if it could not change user.
    if (child == 0) {
        if (geteuid() == 0 && setuid(65534) != 0) _exit(2);
        std::string error;
        DataFile f = DataFolder::Create(file, error);
        ssize_t written = write(pipeEnds[1], error.data(), error.size());
        _exit(f.IsOpen() || written < 0 ? 1 : 0);
    }
    // The parent must close its own writing end, or the read loop below would never see the end of
    // the data and would hang.
    close(pipeEnds[1]);
    std::string error;
    char buffer[256];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) error.append(buffer, static_cast<size_t>(n));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // Write permission returns before the possible skip, so the folder's contents can be removed
    // on either path.
    fs::permissions(folder, fs::perms::owner_all);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 2) GTEST_SKIP() << "cannot give up privileges here";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the file must not be created";
    EXPECT_EQ(error, "cannot create " + file + ": Permission denied");
    EXPECT_FALSE(DataFolder::Exists(file));
}

TEST_F(DataFolderTest, SerializerRoundTripsAndReportsBadContent) {
    MakeEngine();
    std::string file = PathOf("object.data"), error;
    BinarySerializer serializer;
    nlohmann::json value = {{"level", 7}, {"skins", {0, 2}}, {"name", "Rex"}};
    {
        DataFile out = DataFolder::Create(file, error);
        ASSERT_TRUE(serializer.Serialize(out, value, error)) << error;
    }
    DataFile in = DataFolder::Open(file, error);
    nlohmann::json read;
    ASSERT_TRUE(serializer.Deserialize(in, read, error)) << error;
    EXPECT_EQ(read, value);

    for (const char* bad : {"", "\xa3\x65lev"}) {
        test::WriteFile(file, bad);
        DataFile damaged = DataFolder::Open(file, error);
        // The value 5 is a marker: a failed Deserialize must leave the caller's object as it was.
        nlohmann::json untouched = 5;
        EXPECT_FALSE(serializer.Deserialize(damaged, untouched, error));
        // Searching backwards from position 0 can match only at the start, so the message has to
        // begin with the file's path.
        EXPECT_EQ(error.rfind(file + ": ", 0), 0u) << error;
        EXPECT_EQ(untouched, 5);
    }
}

// A link planted in the folder never makes or changes a file outside it, and
// a FIFO in place of a file does not block.
TEST_F(DataFolderTest, LinksAreNotFollowedAndFifosDoNotBlock) {
    MakeEngine();
    test::TempDir outside;
    std::string victim = outside.path() + "/victim", missing = outside.path() + "/made";
    test::WriteFile(victim, "keep me");
    fs::create_symlink(victim, PathOf("linked.data"));
    fs::create_symlink(missing, PathOf("dangling.data"));
    // Opening a FIFO normally waits for the other end, and none exists here, so a blocking open
    // would show as a hung test rather than a failed check.
    ASSERT_EQ(mkfifo(PathOf("fifo.data").c_str(), 0644), 0);
    std::string error;
    EXPECT_FALSE(DataFolder::Create(PathOf("linked.data"), error).IsOpen());
    EXPECT_NE(error.find(PathOf("linked.data")), std::string::npos) << error;
    EXPECT_FALSE(DataFolder::Create(PathOf("dangling.data"), error).IsOpen());
    EXPECT_FALSE(DataFolder::Open(PathOf("linked.data"), error).IsOpen());
    EXPECT_FALSE(DataFolder::Open(PathOf("fifo.data"), error).IsOpen());
    EXPECT_FALSE(DataFolder::Create(PathOf("fifo.data"), error).IsOpen());
    // Create truncates, so following the link would have emptied this file even without a write.
    EXPECT_EQ(test::ReadFile(victim), "keep me");
    EXPECT_FALSE(fs::exists(missing));
}
