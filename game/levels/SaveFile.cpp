#include "game/levels/SaveFile.h"

#include "platform/core/Log.h"
#include "platform/data/Registry.h"
#include "platform/services/DataFolder.h"

namespace dt {

void SaveFile::Reflect(Fields<SaveFile>& f) { f.Field("dataPath", &SaveFile::dataPath); }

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
