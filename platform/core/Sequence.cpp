/*
 * Starts, suspends and resumes coroutines that belong to components. Calling one makes its promise
 * take a slot in the current scheduler, and each co_await records in that slot when to wake.
 * ResumeDue, called once a frame, resumes what is due and releases what has finished or lost its
 * owner. Outside code holds only a slot and a generation, so an old Sequence value can never reach
 * a freed frame.
 */
#include "platform/core/Sequence.h"

#include "platform/core/BlockPool.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <cassert>
#include <exception>

namespace dt {

namespace {

// Set by a scheduler's constructor and put back by its destructor, so nested schedulers must end
// in reverse order.
SequenceScheduler* g_current = nullptr;

}  // namespace

// ---- promise ---------------------------------------------------------------

Sequence::promise_type::promise_type(Component& owner, int) : slot(SequenceScheduler::Current().Add(owner)) {}

// Runs before the first step of the body, so the scheduler already has the handle when the
// coroutine reaches its first wait.
Sequence Sequence::promise_type::get_return_object() {
    SequenceScheduler& s = SequenceScheduler::Current();
    s.SetHandle(slot, std::coroutine_handle<promise_type>::from_promise(*this));
    return Sequence(slot, s.GenerationOf(slot));
}

// Stays suspended at the end, so the frame lives until the scheduler destroys it. Here the slot is
// only marked; a sequence that never waits is released by the next ResumeDue.
std::suspend_always Sequence::promise_type::final_suspend() noexcept {
    SequenceScheduler::Current().MarkFinished(slot);
    return {};
}

// Nothing is thrown on to the caller or to ResumeDue: the error is logged and the sequence then
// ends as a finished one.
void Sequence::promise_type::unhandled_exception() noexcept {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error(std::string("timed sequence failed: ") + e.what());
    } catch (...) {
        Log::Error("timed sequence failed");
    }
}

void* Sequence::promise_type::operator new(std::size_t size) { return BlockPool::Shared().Allocate(size); }
void Sequence::promise_type::operator delete(void* p, std::size_t size) noexcept { BlockPool::Shared().Release(p, size); }

void Sequence::Stop() {
    if (g_current) g_current->Stop(slot_, generation_);
}

bool Sequence::IsRunning() const { return g_current && g_current->IsRunning(slot_, generation_); }

void WaitAwaiter::await_suspend(std::coroutine_handle<Sequence::promise_type> h) const {
    SequenceScheduler::Current().SetWait(h.promise().slot, seconds);
}

void WaitUntilAwaiter::await_suspend(std::coroutine_handle<Sequence::promise_type> h) const {
    SequenceScheduler::Current().SetWaitUntil(h.promise().slot, test, state);
}

// ---- scheduler -------------------------------------------------------------

SequenceScheduler::SequenceScheduler() : previous_(g_current) {
    g_current = this;
    entries_.reserve(256);
    order_.reserve(256);
    scratch_.reserve(256);
}

SequenceScheduler::~SequenceScheduler() {
    // Destroying a frame runs the destructors of its locals, so this happens while the scheduler
    // is still the current one.
    Clear();
    g_current = previous_;
}

SequenceScheduler& SequenceScheduler::Current() {
    assert(g_current && "no engine is running");
    return *g_current;
}

uint32_t SequenceScheduler::Add(Component& owner) {
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(entries_.size());
        entries_.emplace_back();
    }
    Entry& e = entries_[slot];
    // The generation outlives the reset. If slot 3 was last used as generation 5, it is now 6, and
    // a handle to (3, 5) no longer matches. The first use gives 1, so a default Sequence with 0
    // matches nothing.
    uint32_t generation = e.generation + 1;
    e = Entry{};
    e.generation = generation;
    e.used = true;
    e.owner = Ref<Component>(&owner);
    e.ownerEpoch = owner.activationEpoch();
    e.wakeFrame = UINT64_MAX;  // running its first steps now
    order_.push_back({slot, generation});
    return slot;
}

void SequenceScheduler::SetHandle(uint32_t slot, std::coroutine_handle<> h) { entries_[slot].handle = h; }

void SequenceScheduler::SetWait(uint32_t slot, double seconds) {
    Entry& e = entries_[slot];
    e.test = nullptr;
    // Never the same frame, even for 0. Wait(0.5) at frame 100 and time 2.0 wakes at frame 101 or
    // later, once time reaches 2.5.
    e.wakeFrame = Time::frameCount() + 1;
    e.wakeTime = Time::time() + (seconds > 0 ? seconds : 0.0);
}

void SequenceScheduler::SetWaitUntil(uint32_t slot, bool (*test)(void*), void* state) {
    Entry& e = entries_[slot];
    // The awaiter has already tested the predicate in this frame, so the next test is due in the
    // following one.
    e.wakeFrame = Time::frameCount() + 1;
    e.wakeTime = 0;
    e.test = test;
    e.testState = state;
}

void SequenceScheduler::MarkFinished(uint32_t slot) { entries_[slot].finished = true; }

uint32_t SequenceScheduler::GenerationOf(uint32_t slot) const { return entries_[slot].generation; }

bool SequenceScheduler::IsRunning(uint32_t slot, uint32_t generation) const {
    if (slot >= entries_.size()) return false;
    const Entry& e = entries_[slot];
    return e.used && e.generation == generation && !e.finished && !OwnerGone(e);
}

void SequenceScheduler::Stop(uint32_t slot, uint32_t generation) {
    if (slot >= entries_.size()) return;
    Entry& e = entries_[slot];
    if (!e.used || e.generation != generation) return;
    // A coroutine that is running must not have its frame destroyed, so it is only marked and
    // ResumeDue releases it afterwards.
    if (e.resuming) {
        e.finished = true;  // a sequence stopping itself ends at its next wait
        return;
    }
    Release(slot);
}

void SequenceScheduler::StopOwnedBy(const Component& owner) {
    for (const Started& s : order_) {
        if (!Current(s)) continue;
        Entry& e = entries_[s.slot];
        // Compares the bare pointer, so it also finds the sequences of an owner that is no longer
        // alive.
        if (e.owner.Unchecked() == &owner) {
            if (e.resuming)
                e.finished = true;
            else
                Release(s.slot);
        }
    }
}

// A changed epoch counts as gone even if the owner is active again. The enabled flag is not looked
// at.
bool SequenceScheduler::OwnerGone(const Entry& e) const {
    Component* owner = e.owner.Get();
    return !owner || owner->activationEpoch() != e.ownerEpoch || !owner->gameObject().activeInHierarchy();
}

void SequenceScheduler::Release(uint32_t slot) {
    Entry& e = entries_[slot];
    if (!e.used) return;
    std::coroutine_handle<> h = e.handle;
    // The slot is given up before the frame is destroyed, so a local's destructor that stops this
    // same sequence finds nothing left to do.
    e.used = false;
    e.handle = nullptr;
    free_.push_back(slot);
    if (h) h.destroy();
}

void SequenceScheduler::ResumeDue(uint64_t frame, double time) {
    // Walks a copy, because a resumed sequence may start others and grow order_. Those are not
    // resumed in this pass.
    scratch_.assign(order_.begin(), order_.end());
    for (const Started& s : scratch_) {
        if (!Current(s)) continue;
        uint32_t slot = s.slot;
        Entry& e = entries_[slot];
        if (e.finished || OwnerGone(e)) {
            Release(slot);
            continue;
        }
        if (frame < e.wakeFrame) continue;
        // The small margin absorbs rounding in summed time: 2.49999999 still meets a wake time of
        // 2.5. With a test set, time plays no part.
        if (e.test ? !e.test(e.testState) : time + 1e-7 < e.wakeTime) continue;
        e.resuming = true;
        std::coroutine_handle<> h = e.handle;
        h.resume();
        Entry& after = entries_[slot];  // entries_ may have grown
        after.resuming = false;
        if (after.finished) Release(slot);
    }
    // Forget released slots, keeping start order.
    size_t out = 0;
    // Entries move forward in place: with B released, A B C becomes A C.
    for (const Started& s : order_)
        if (Current(s)) order_[out++] = s;
    order_.resize(out);
}

// Keeps entries_ and their generations, so handles from before the clearing stay stale when the
// slots are used again.
void SequenceScheduler::Clear() {
    for (const Started& s : order_)
        if (Current(s)) Release(s.slot);
    order_.clear();
}

// Does not check owners, so a sequence whose owner has gone still counts until ResumeDue releases
// it.
size_t SequenceScheduler::RunningCount() const {
    size_t n = 0;
    for (const Started& s : order_)
        if (Current(s) && !entries_[s.slot].finished) ++n;
    return n;
}

}  // namespace dt
