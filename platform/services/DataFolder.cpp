#include "platform/services/DataFolder.h"

#include "platform/core/Engine.h"
#include "platform/services/BrowserStorage.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace dt {

namespace {
std::string Describe(const char* what, const std::string& path) {
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}
}  // namespace

std::string DataFolder::Path() {
    const std::string& folder = Engine::Current().dataDir();
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) std::filesystem::create_directories(folder, ec);
    return folder;
}

bool DataFolder::Exists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// A regular file only: a folder of that name opens, but cannot be read. A
// link is never followed, so no file outside the folder is made or changed,
// and a FIFO does not block the open.
DataFile DataFolder::OpenFile(const std::string& path, int flags, const char* what, std::string& error) {
    error.clear();
    int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) {
        error = Describe(what, path);
        return {};
    }
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        error = std::string(what) + " " + path + ": not a regular file";
        return {};
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return DataFile(fd, path);
}

DataFile DataFolder::Create(const std::string& path, std::string& error) {
    DataFile file = OpenFile(path, O_RDWR | O_CREAT | O_TRUNC, "cannot create", error);
    if (file.IsOpen()) NoteDataFolderChanged();
    return file;
}

DataFile DataFolder::Open(const std::string& path, std::string& error) {
    return OpenFile(path, O_RDONLY, "cannot open", error);
}

bool DataFolder::Delete(const std::string& path, std::string& error) {
    error.clear();
    if (::unlink(path.c_str()) != 0) {
        error = Describe("cannot delete", path);
        return false;
    }
    NoteDataFolderChanged();
    return true;
}

}  // namespace dt
