// Where the game finds its data: the folder asked for, $DT_ASSETS, beside the
// executable (copied or installed), the build's source tree; and an error
// that names every folder tried.
#include "platform/data/AssetsFolder.h"
#include "tests/support/TestEngine.h"

#include <filesystem>

using namespace dt;

TEST(AssetsFolder, TheFirstFolderThatHoldsTheSceneListWins) {
    test::TempDir dir;
    const std::string root = dir.path();
    // Makes a folder that counts as a data folder in the search, because it holds scenes.json.
    auto withList = [&](const std::string& folder) {
        std::filesystem::create_directories(root + "/" + folder);
        test::WriteFile(root + "/" + folder + "/scenes.json", R"({"scenes": ["Play"]})");
    };
    withList("env");
    withList("copied/assets");
    withList("prefix/share/dinothaw/assets");
    withList("source");
    // Exists but has no scene list, so the cases can tell a folder that is merely there from one
    // that qualifies.
    std::filesystem::create_directories(root + "/empty");
    std::filesystem::create_directories(root + "/prefix/bin");

    struct Case {
        const char* what;
        // In order: the folder asked for, the one from $DT_ASSETS, the executable's folder and the
        // source tree. An empty string means that place was not given.
        AssetsSearch search;
        std::string found;  // relative to root; empty: none
    };
    const Case cases[] = {
        {"the asked folder, whatever it holds", {root + "/empty", root + "/env", root + "/copied", root + "/source"}, "empty"},
        {"$DT_ASSETS before the executable's", {"", root + "/env", root + "/copied", root + "/source"}, "env"},
        {"$DT_ASSETS without the list is passed over", {"", root + "/empty", root + "/copied", root + "/source"},
         "copied/assets"},
        {"installed: share/dinothaw/assets beside bin", {"", "", root + "/prefix/bin", root + "/source"},
         "prefix/share/dinothaw/assets"},
        {"a build tree run in place: the source tree", {"", "", root + "/empty", root + "/source"}, "source"},
        {"nowhere", {"", "", root + "/empty", root + "/nothing"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AssetsFolder folder = FindAssetsFolder(c.search);
        // A failed search leaves the path empty, so root is not put in front in that case.
        EXPECT_EQ(folder.path, c.found.empty() ? "" : root + "/" + c.found);
    }
}

TEST(AssetsFolder, TheErrorNamesEveryFolderTried) {
    // Three places give four folders, since the executable's folder is tried in two ways: /no/bin
    // leads to /no/bin/assets and, one level up, to /no/share/dinothaw/assets.
    AssetsFolder searched = FindAssetsFolder({"", "/no/env", "/no/bin", "/no/source"});
    ASSERT_FALSE(searched.found());
    for (const char* folder : {"/no/env", "/no/bin/assets", "/no/share/dinothaw/assets", "/no/source"})
        EXPECT_NE(searched.Error().find(folder), std::string::npos) << searched.Error();
    EXPECT_NE(searched.Error().find("--assets"), std::string::npos) << "and how to say where it is";

    // A folder asked for by name is final: the search does not fall back to the others, and the
    // error names it alone.
    AssetsFolder asked = FindAssetsFolder({"/no/such/folder", "/no/env", "", ""});
    ASSERT_FALSE(asked.found());
    EXPECT_EQ(asked.Error(), "the game's data folder /no/such/folder does not exist");
}
