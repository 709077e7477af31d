// Files in the app's persistent data folder, the one that holds the
// preferences. Paths are full paths (DataFolder::Path() + "/file.data").
// Failures come back as a description in error, which is cleared on success;
// nothing throws into game code.
#pragma once

#include "platform/services/BinarySerializer.h"
#include "platform/services/DataFile.h"

#include <string>

namespace dt {

class DataFolder {
public:
    // The running engine's data folder, made if it is missing.
    static std::string Path();

    static bool Exists(const std::string& path);
    // A new empty file for writing and reading; an existing one is truncated.
    static DataFile Create(const std::string& path, std::string& error);
    // An existing file, for reading.
    static DataFile Open(const std::string& path, std::string& error);
    static bool Delete(const std::string& path, std::string& error);

private:
    static DataFile OpenFile(const std::string& path, int flags, const char* what, std::string& error);
};

}  // namespace dt
