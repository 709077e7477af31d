// Where the game's data is. The folder asked for (--assets) is taken as it
// is; otherwise the first of these that holds the scene list (scenes.json):
//
//   1. $DT_ASSETS
//   2. beside the executable: <bin>/assets (a folder copied with the game),
//      then where `cmake --install` puts it (<bin>/../share/dinothaw/assets)
//   3. the source tree the build was made from, so that a build runs in
//      place without installing
//
// When none does, the error names every folder tried.
#pragma once

#include <string>
#include <vector>

namespace dt {

struct AssetsSearch {
    std::string asked;          // --assets; empty: search
    std::string environment;    // $DT_ASSETS
    std::string executableDir;  // the folder of the running executable; empty where unknown
    std::string sourceTree;     // the assets folder this build was made from

    // The search for this process: $DT_ASSETS, the executable's folder, the build's source tree.
    static AssetsSearch ForThisProcess(std::string asked);
};

struct AssetsFolder {
    std::string path;                // empty: not found
    std::vector<std::string> tried;  // in order
    bool asked = false;              // the one folder asked for, not a search
    bool found() const { return !path.empty(); }
    // What to tell the player when it was not found.
    std::string Error() const;
};

AssetsFolder FindAssetsFolder(const AssetsSearch& search);

}  // namespace dt
