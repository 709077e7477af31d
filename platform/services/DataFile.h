// An open file, from DataFolder::Create or DataFolder::Open. Every operation
// leaves a description of what went wrong in error, or clears it; nothing
// throws. The file closes with the object if Close was not called.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace dt {

class DataFile {
public:
    DataFile() = default;
    ~DataFile();
    DataFile(DataFile&& other) noexcept;
    DataFile& operator=(DataFile&& other) noexcept;
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }

    bool Write(std::span<const uint8_t> bytes, std::string& error);
    // The whole file from its start.
    bool ReadAll(std::vector<uint8_t>& bytes, std::string& error);
    // Closing a file that is not open does nothing and succeeds.
    bool Close(std::string& error);

private:
    friend class DataFolder;
    DataFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}

    int fd_ = -1;
    std::string path_;
};

}  // namespace dt
