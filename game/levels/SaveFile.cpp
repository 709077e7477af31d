/*
 * On start, opens and closes the save file if it exists, or creates it if not, without moving any
 * content. Validate checks the path's form beforehand as scene data; FullPath then appends it to
 * the data folder.
 */
#include "game/levels/SaveFile.h"

#include "platform/core/Log.h"
#include "platform/data/Registry.h"
#include "platform/services/DataFolder.h"

#include <algorithm>
#include <string_view>

namespace dt {

void SaveFile::Reflect(Fields<SaveFile>& f) { f.Field("dataPath", &SaveFile::dataPath); }

// The file stays inside the data folder: "/name" or "/folder/name", no "." or "..".
void SaveFile::Validate(DataProblems& problems) const {
    bool inside = dataPath.size() > 1 && dataPath.front() == '/';
    // Checks the path part by part and stops at the first bad one. The "<=" lets a trailing slash
    // count: "/a/" ends in an empty part and is refused.
    for (size_t start = 1; inside && start <= dataPath.size();) {
        // For the last part find returns npos, which min cuts to the path's length.
        size_t end = std::min(dataPath.find('/', start), dataPath.size());
        std::string_view part(dataPath.data() + start, end - start);
        // In "/a/../b", "a" passes and ".." fails, so the path can't climb out of the folder.
        inside = !part.empty() && part != "." && part != "..";
        start = end + 1;
    }
    if (!inside) problems.push_back({"dataPath", "must name a file inside the data folder, like \"/file.data\""});
}

void SaveFile::Start() {
    if (DataFolder::Exists(FullPath()))
        Load();
    else
        Save();
}

std::string SaveFile::FullPath() const { return DataFolder::Path() + dataPath; }

void SaveFile::Save() {
    BinarySerializer serializer;  // set up for the file's format; nothing is written yet
    std::string error;
    DataFile file = DataFolder::Create(FullPath(), error);
    if (!error.empty()) Log::Error(error);
    file.Close(error);
    if (!error.empty()) Log::Error(error);
}

void SaveFile::Load() {
    BinarySerializer serializer;
    std::string error;
    DataFile file = DataFolder::Open(FullPath(), error);
    if (!error.empty()) Log::Error(error);
    file.Close(error);
    if (!error.empty()) Log::Error(error);
}

void SaveFile::Delete() {
    std::string error;
    DataFolder::Delete(FullPath(), error);
}

DT_COMPONENT(SaveFile);

}  // namespace dt
