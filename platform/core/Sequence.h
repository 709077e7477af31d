// Timed sequences: C++20 coroutines owned by a component.
//
//     Sequence Door::Open() {
//         co_await Wait(0.5f);      // scaled game time; 0 still means the next frame
//         transform().Rotate(...);
//         co_await NextFrame();
//     }
//
// Calling a member coroutine of a component starts it: it runs at once up to
// its first wait. It ends silently when its owner leaves the active hierarchy
// or is destroyed; clearing the owner's enabled flag does not stop it.
#pragma once

#include "platform/core/Object.h"

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace dt {

class Component;

class Sequence {
public:
    struct promise_type {
        uint32_t slot = 0;

        // A member coroutine of a component receives the component first.
        // (GCC deduces Owner as a reference here, hence the remove_reference.)
        template <class Owner, class... Args>
            requires std::is_base_of_v<Component, std::remove_reference_t<Owner>>
        explicit promise_type(Owner& owner, Args&&...) : promise_type(static_cast<Component&>(owner), 0) {}
        promise_type(Component& owner, int);

        Sequence get_return_object();
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept;
        void return_void() noexcept {}
        void unhandled_exception() noexcept;

        // Coroutine frames come from a pool so that starting a sequence in play
        // does not reach the heap once the pool has warmed up.
        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size) noexcept;
    };

    Sequence() = default;
    // Ends the sequence if it is still running.
    void Stop();
    bool IsRunning() const;

private:
    explicit Sequence(uint32_t slot, uint32_t generation) : slot_(slot), generation_(generation) {}
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

struct WaitAwaiter {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Sequence::promise_type> h) const;
    void await_resume() const noexcept {}
};

struct WaitUntilAwaiter {
    bool (*test)(void*);
    void* state;
    bool await_ready() const { return test(state); }
    void await_suspend(std::coroutine_handle<Sequence::promise_type> h) const;
    void await_resume() const noexcept {}
};

// Waits seconds of scaled game time; 0 or less waits for the next frame.
inline WaitAwaiter Wait(double seconds) { return {seconds}; }
inline WaitAwaiter NextFrame() { return {0.0}; }
// Resumes on the first frame on which predicate() holds (checked once a frame).
template <class Predicate>
struct WaitUntil {
    Predicate predicate;
    bool await_ready() { return predicate(); }
    void await_suspend(std::coroutine_handle<Sequence::promise_type> h) {
        WaitUntilAwaiter{[](void* p) { return (*static_cast<Predicate*>(p))(); }, &predicate}.await_suspend(h);
    }
    void await_resume() const noexcept {}
};
template <class Predicate>
WaitUntil(Predicate) -> WaitUntil<Predicate>;

// The engine's list of running sequences, resumed once a frame.
class SequenceScheduler {
public:
    SequenceScheduler();
    ~SequenceScheduler();

    // Resumes every sequence whose wait is over.
    void ResumeDue(uint64_t frame, double time);
    // Ends every sequence (scene unload).
    void Clear();
    void StopOwnedBy(const Component& owner);
    size_t RunningCount() const;

    // Used by the promise and the awaiters.
    uint32_t Add(Component& owner);
    void SetHandle(uint32_t slot, std::coroutine_handle<> h);
    void SetWait(uint32_t slot, double seconds);
    void SetWaitUntil(uint32_t slot, bool (*test)(void*), void* state);
    void MarkFinished(uint32_t slot);
    void Stop(uint32_t slot, uint32_t generation);
    bool IsRunning(uint32_t slot, uint32_t generation) const;
    uint32_t GenerationOf(uint32_t slot) const;

    static SequenceScheduler& Current();

private:
    struct Entry {
        std::coroutine_handle<> handle;
        Ref<Component> owner;
        uint32_t ownerEpoch = 0;
        uint32_t generation = 0;
        uint64_t wakeFrame = 0;
        double wakeTime = 0.0;
        bool (*test)(void*) = nullptr;
        void* testState = nullptr;
        bool used = false;
        bool finished = false;
        bool resuming = false;
    };
    void Release(uint32_t slot);
    bool OwnerGone(const Entry& e) const;

    std::vector<Entry> entries_;
    std::vector<uint32_t> free_;
    struct Started {
        uint32_t slot, generation;
    };
    bool Current(const Started& s) const { return entries_[s.slot].used && entries_[s.slot].generation == s.generation; }
    std::vector<Started> order_;  // in start order
    std::vector<Started> scratch_;
    SequenceScheduler* previous_ = nullptr;
};

}  // namespace dt
