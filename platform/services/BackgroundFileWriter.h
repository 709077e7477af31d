// Writes one file atomically (see AtomicFile.h) on a thread of its own, so the
// frame that hands over new content never waits for the disk. Only the newest
// content matters: content handed over while a write is under way replaces
// any that is still waiting. The thread starts with the first write and
// finishes what is waiting before it ends. Without threads (the web build)
// each write happens at once, in Write.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace dt {

class BackgroundFileWriter {
public:
    struct Result {
        uint64_t ticket = 0;  // as returned by Write
        bool ok = true;
        std::string error;
    };

    explicit BackgroundFileWriter(std::string path);
    ~BackgroundFileWriter();
    BackgroundFileWriter(const BackgroundFileWriter&) = delete;
    BackgroundFileWriter& operator=(const BackgroundFileWriter&) = delete;

    // Takes the content by swapping it for a spare buffer (whose capacity the
    // caller reuses for the next content); returns the write's ticket.
    uint64_t Write(std::string& content);
    // Blocks until everything handed over has been written, or has failed.
    void WaitUntilIdle();
    // The outcome of the latest write that ended since the last call; false
    // when none did.
    bool TakeResult(Result& result);

private:
    void Run();
    // Records the outcome of a write; with the mutex held where there is a thread.
    void Finished(uint64_t ticket, bool ok, std::string error);

    std::string path_;
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::string waiting_, writing_;
    uint64_t issued_ = 0;   // the ticket of the newest content handed over
    uint64_t finished_ = 0;  // the ticket of the newest write that ended
    bool hasWaiting_ = false;
    bool hasResult_ = false;
    bool stopping_ = false;
    Result result_;
    std::thread thread_;
};

}  // namespace dt
