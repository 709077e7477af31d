/*
 * Run queues a job under mutex_ and wakes one thread. Work takes jobs from the front in the order
 * they came, and Execute runs each one outside the pool's lock, then signals whoever waits on it.
 * Shutdown sets stopping_, which lets the threads drain the queue before they end and makes later
 * calls of Run do the work themselves.
 */
#include "platform/services/WorkerPool.h"

#include "platform/services/Threading.h"

#include <algorithm>

#ifdef __linux__
#include <sched.h>
#endif

namespace dt {

namespace {
const SystemRegistration kRegistration(130, [](Engine&) -> std::unique_ptr<EngineSystem> {
    return std::make_unique<WorkerPool>();
});
// The cores this process may run on (a cpu set narrows what the machine has).
int UsableCores() {
#ifdef __linux__
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
#endif
    return static_cast<int>(std::thread::hardware_concurrency());
}
}  // namespace

void WorkerPool::Job::Wait() const {
    if (IsDone()) return;
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [this] { return IsDone(); });
}

WorkerPool::WorkerPool(int threads) {
    // hardware_concurrency may return 0 when the count is unknown, which becomes 1 thread; 16
    // usable cores give 4.
    threadCount_ = threads > 0 ? threads : std::clamp(UsableCores(), 1, 4);
}

WorkerPool::~WorkerPool() { Shutdown(); }

WorkerPool& WorkerPool::Current() { return *Engine::Current().GetSystem<WorkerPool>(); }

std::shared_ptr<const WorkerPool::Job> WorkerPool::Run(std::function<void()> work) {
    auto job = std::make_shared<Job>();
    bool stopped;
    {
        std::lock_guard lock(mutex_);
        stopped = stopping_ || !kHasThreads;
        if (!stopped) {
            job->work_ = std::move(work);
            queue_.push_back(job);
            // Still under the lock, so two first calls cannot both start the threads.
            if (threads_.empty())
                for (int i = 0; i < threadCount_; ++i) threads_.emplace_back([this] { Work(); });
        }
    }
    if (stopped) {
        work();  // after shutdown, or without threads, the work runs at once on the caller's thread
        job->done_ = true;
        return job;
    }
    wake_.notify_one();
    return job;
}

void WorkerPool::Work() {
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;  // stopping, and nothing is left to do
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        Execute(*job);
    }
}

void WorkerPool::Execute(Job& job) {
    job.work_();
    job.work_ = nullptr;  // lets go of the inputs now
    {
        // Setting done_ under the mutex closes the gap between a waiter's check and its sleep;
        // otherwise the notification could fall in between and Wait would never return.
        std::lock_guard lock(job.mutex_);
        job.done_.store(true, std::memory_order_release);
    }
    job.finished_.notify_all();
}

void WorkerPool::Shutdown() {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        stopping_ = true;
    }
    wake_.notify_all();
    // Joined without holding mutex_, which the workers need to empty the queue.
    for (std::thread& t : threads_) t.join();
    threads_.clear();
}

}  // namespace dt
