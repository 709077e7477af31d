/*
 * On start, opens and closes the data file if it exists, and creates it otherwise. Both paths go
 * through FullPath and log the errors they get; no content passes in either direction.
 */
#include "game/levels/FileManager.h"

#include "platform/core/Log.h"
#include "platform/data/Registry.h"
#include "platform/services/DataFolder.h"

namespace dt {

void FileManager::Reflect(Fields<FileManager>& f) { f.Field("dataPath", &FileManager::dataPath); }

void FileManager::Start() {
    if (DataFolder::Exists(FullPath()))
        Load();
    else
        Save();
}

// The two parts are joined as they stand, with no separator added between them.
std::string FileManager::FullPath() const { return DataFolder::Path() + dataPath; }

void FileManager::Save() {
    BinarySerializer serializer;  // set up for the file's format; nothing is written yet
    std::string error;
    // Start comes here only when the file does not exist yet.
    DataFile file = DataFolder::Create(FullPath(), error);
    if (!error.empty()) Log::Error(error);
    file.Close(error);
    if (!error.empty()) Log::Error(error);
}

void FileManager::Load() {
    BinarySerializer serializer;
    std::string error;
    DataFile file = DataFolder::Open(FullPath(), error);
    if (!error.empty()) Log::Error(error);
    file.Close(error);
    if (!error.empty()) Log::Error(error);
}

void FileManager::Delete() {
    std::string error;
    DataFolder::Delete(FullPath(), error);
}

DT_COMPONENT(FileManager);

}  // namespace dt
