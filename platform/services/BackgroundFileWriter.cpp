/*
 * Content moves by swaps through two strings: Write puts it in waiting_, then Run swaps that into
 * writing_ and saves it with the mutex released, so Write can hand over more meanwhile. The mutex
 * guards the flags, tickets and result_; writing_ is touched by the thread alone while it runs.
 * Finished leaves the outcome for TakeResult and wakes nobody itself, so Run notifies idle_ after
 * it.
 */
#include "platform/services/BackgroundFileWriter.h"

#include "platform/services/AtomicFile.h"
#include "platform/services/Threading.h"

#include <utility>

namespace dt {

BackgroundFileWriter::BackgroundFileWriter(std::string path) : path_(std::move(path)) {}

BackgroundFileWriter::~BackgroundFileWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

uint64_t BackgroundFileWriter::Write(std::string& content) {
    if (!kHasThreads) {  // written at once, on the caller's thread
        std::swap(content, writing_);
        std::string error;
        bool ok = WriteFileAtomically(path_, writing_, error);
        Finished(++issued_, ok, std::move(error));
        return issued_;
    }
    uint64_t ticket;
    {
        std::lock_guard lock(mutex_);
        std::swap(content, waiting_);
        hasWaiting_ = true;
        ticket = ++issued_;
        if (!thread_.joinable()) thread_ = std::thread(&BackgroundFileWriter::Run, this);
    }
    wake_.notify_one();
    return ticket;
}

void BackgroundFileWriter::WaitUntilIdle() {
    std::unique_lock lock(mutex_);
    // Replaced content counts as finished too, because finished_ jumps to the newest ticket taken.
    idle_.wait(lock, [this] { return finished_ == issued_; });
}

bool BackgroundFileWriter::TakeResult(Result& result) {
    std::lock_guard lock(mutex_);
    if (!hasResult_) return false;
    hasResult_ = false;
    result.ticket = result_.ticket;
    result.ok = result_.ok;
    result.error.swap(result_.error);
    return true;
}

void BackgroundFileWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return hasWaiting_ || stopping_; });
        if (!hasWaiting_) return;  // stopping, and nothing is left to write
        std::swap(waiting_, writing_);
        hasWaiting_ = false;
        // Read under the same lock as the swap, so the ticket belongs to the content just taken.
        // If tickets 1 and 2 were both issued before this, one write moves finished_ from 0 to 2.
        uint64_t ticket = issued_;
        lock.unlock();
        std::string error;
        bool ok = WriteFileAtomically(path_, writing_, error);
        lock.lock();
        Finished(ticket, ok, std::move(error));
        idle_.notify_all();
    }
}

void BackgroundFileWriter::Finished(uint64_t ticket, bool ok, std::string error) {
    result_.ticket = ticket;
    result_.ok = ok;
    result_.error = std::move(error);
    hasResult_ = true;
    finished_ = ticket;
}

}  // namespace dt
