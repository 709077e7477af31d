// The save file that every start of the play scene makes sure of.
#include "tests/support/GameRun.h"

#include <filesystem>

using namespace dt;
namespace fs = std::filesystem;

class SaveFileOnDisk : public test::GameRun {
protected:
    std::string File() const { return data_->path() + "/file.data"; }
};

TEST_F(SaveFileOnDisk, CreatedEmptyOnAFirstStartAndLeftAloneAfter) {
    StartGame();
    RunUntil(0.1);
    ASSERT_TRUE(fs::exists(File()));
    EXPECT_EQ(fs::file_size(File()), 0u);

    test::WriteFile(File(), "left by an earlier version");
    StartGame();
    RunUntil(0.1);
    EXPECT_EQ(test::ReadFile(File()), "left by an earlier version");
}

TEST_F(SaveFileOnDisk, AnUnwritableFolderIsLoggedAndTheGameGoesOn) {
    // A file where the folder should be fails for every user, root included.
    test::WriteFile(data_->path() + "/file.data/x", "");
    fs::remove(data_->path() + "/file.data/x");
    StartGame();
    Script(R"({"t": 1.0, "do": "click", "bind": "HomePanel.Play"})");
    RunUntil(2.5);
    EXPECT_TRUE(Traced(R"("ev":"log","level":"error")")) << TraceText();
    EXPECT_TRUE(Traced(R"("path":"Canvas/HUDPanel","on":true)"));
}
