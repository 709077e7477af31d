/*
 * Owns one POSIX file descriptor, where -1 means not open, and loops over partial reads and writes
 * until the whole content has passed. Moving hands the descriptor on and leaves -1 behind, so a
 * single object closes it. path_ outlives Close, so later errors can still name the file.
 */
#include "platform/services/DataFile.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace dt {

namespace {
std::string Describe(const char* what, const std::string& path) {
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}
}  // namespace

DataFile::~DataFile() {
    if (fd_ >= 0) ::close(fd_);
}

DataFile::DataFile(DataFile&& other) noexcept : fd_(other.fd_), path_(std::move(other.path_)) { other.fd_ = -1; }

DataFile& DataFile::operator=(DataFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        path_ = std::move(other.path_);
        other.fd_ = -1;
    }
    return *this;
}

bool DataFile::Write(std::span<const uint8_t> bytes, std::string& error) {
    error.clear();
    if (fd_ < 0) {
        error = "cannot write " + path_ + ": the file is not open";
        return false;
    }
    while (!bytes.empty()) {
        // May take fewer bytes than asked: if 4096 of 10000 go through, the span shrinks to the
        // last 5904 and the loop goes on. EINTR means nothing was written, so the same span is
        // tried again.
        ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            error = Describe("cannot write", path_);
            return false;
        }
        bytes = bytes.subspan(static_cast<size_t>(n));
    }
    return true;
}

bool DataFile::ReadAll(std::vector<uint8_t>& bytes, std::string& error) {
    error.clear();
    bytes.clear();
    if (fd_ < 0) {
        error = "cannot read " + path_ + ": the file is not open";
        return false;
    }
    // Write and earlier reads leave the shared file position further on; without this, a read
    // after a write would start at the end.
    if (::lseek(fd_, 0, SEEK_SET) < 0) {
        error = Describe("cannot read", path_);
        return false;
    }
    uint8_t buffer[4096];
    for (;;) {
        ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = Describe("cannot read", path_);
            return false;
        }
        if (n == 0) return true;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
}

bool DataFile::Close(std::string& error) {
    error.clear();
    if (fd_ < 0) return true;
    int fd = fd_;
    fd_ = -1;  // closed even when close reports an error
    if (::close(fd) != 0) {
        error = Describe("cannot close", path_);
        return false;
    }
    return true;
}

}  // namespace dt
