/*
 * Finds the data folder in two steps: ForThisProcess gathers the places to look, and
 * FindAssetsFolder tests them in order on disk. The result keeps the folders tried, from which
 * Error builds its message.
 */
#include "platform/data/AssetsFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#ifndef DT_SOURCE_ASSETS
#define DT_SOURCE_ASSETS ""
#endif
#ifndef DT_INSTALLED_ASSETS
// Joined to the executable's folder below; an absolute path defined by the build would replace
// that folder in the join.
#define DT_INSTALLED_ASSETS "../share/dinothaw/assets"
#endif

namespace fs = std::filesystem;

namespace dt {

namespace {
constexpr const char* kSceneList = "scenes.json";

// The error code makes an unreadable path count as no folder instead of throwing.
bool IsFolder(const std::string& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

bool HoldsSceneList(const std::string& folder) {
    std::error_code error;
    return fs::is_regular_file(fs::path(folder) / kSceneList, error);
}
}  // namespace

AssetsSearch AssetsSearch::ForThisProcess(std::string asked) {
    AssetsSearch search;
    search.asked = std::move(asked);
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("DT_ASSETS"); env && *env) search.environment = env;
    std::error_code error;
    fs::path exe = fs::read_symlink("/proc/self/exe", error);
    // Where the link cannot be read, the folder stays empty and both places beside the executable
    // are skipped.
    if (!error) search.executableDir = exe.parent_path().string();
    search.sourceTree = DT_SOURCE_ASSETS;
    return search;
}

AssetsFolder FindAssetsFolder(const AssetsSearch& search) {
    AssetsFolder result;
    // No fallback here: a mistyped folder must fail rather than start the game with other data.
    // The scene list is not checked.
    if (!search.asked.empty()) {
        result.tried.push_back(search.asked);
        result.asked = true;
        if (IsFolder(search.asked)) result.path = search.asked;
        return result;
    }
    std::vector<std::string> candidates;
    if (!search.environment.empty()) candidates.push_back(search.environment);
    if (!search.executableDir.empty()) {
        fs::path bin(search.executableDir);
        candidates.push_back((bin / "assets").string());
        // Folds the ".." by text, so that messages show /opt/share instead of /opt/bin/../share.
        candidates.push_back((bin / DT_INSTALLED_ASSETS).lexically_normal().string());
    }
    if (!search.sourceTree.empty()) candidates.push_back(search.sourceTree);
    for (const std::string& folder : candidates) {
        result.tried.push_back(folder);
        // Asks for the list, not just the folder, so that an unrelated assets folder does not end
        // the search.
        if (HoldsSceneList(folder)) {
            result.path = folder;
            break;
        }
    }
    return result;
}

std::string AssetsFolder::Error() const {
    // An asked-for search has put exactly one folder in tried, so front() is valid.
    if (asked) return "the game's data folder " + tried.front() + " does not exist";
    std::string list;
    for (const std::string& folder : tried) list += (list.empty() ? "" : ", ") + folder;
    return "cannot find the game's data (a folder with " + std::string(kSceneList) + "); looked in " +
           (list.empty() ? "no folder" : list) + ". Give its folder with --assets or DT_ASSETS.";
}

}  // namespace dt
