// A few worker threads for heavy load-time work that touches no scene data
// (fracture pieces, files read ahead). Work is handed over with everything it needs and hands
// back plain data; the main thread waits on a job before it uses the result.
// The pool's threads start with the first job and end with the engine; a build
// without threads (the web build) runs each job at once, in Run.
#pragma once

#include "platform/core/Engine.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace dt {

class WorkerPool : public EngineSystem {
public:
    class Job {
    public:
        bool IsDone() const { return done_.load(std::memory_order_acquire); }
        // Blocks the calling thread until the work has run.
        void Wait() const;

    private:
        friend class WorkerPool;
        std::function<void()> work_;
        std::atomic<bool> done_{false};
        mutable std::mutex mutex_;
        mutable std::condition_variable finished_;
    };

    // threads 0: one a core, at most 4. Heavy work runs while the main thread
    // waits for it at load, so the workers may take every core.
    explicit WorkerPool(int threads = 0);
    ~WorkerPool() override;

    std::shared_ptr<const Job> Run(std::function<void()> work);
    int threadCount() const { return threadCount_; }

    // The running engine's pool.
    static WorkerPool& Current();
    // Finishes the queued work and joins the threads.
    void Shutdown() override;

private:
    void Work();
    static void Execute(Job& job);

    int threadCount_;
    std::vector<std::thread> threads_;
    std::deque<std::shared_ptr<Job>> queue_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
};

}  // namespace dt
