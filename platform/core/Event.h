// A class-level event: handlers called in the order they were added, with
// the event's arguments (none for a plain Event; EventOf<SwipeData> hands each
// handler the record by value). A handler is a free function or a method bound to an object;
// removing one that was never added does nothing.
//
//     static inline Event Changed;
//     Changed.Add<&CoinLabel::Refresh>(this);
//     Changed.Remove<&CoinLabel::Refresh>(this);
#pragma once

#include <algorithm>
#include <vector>

namespace dt {

template <class... Args>
class EventOf {
public:
    using Thunk = void (*)(void*, Args...);

    void Add(void (*fn)(Args...)) { handlers_.push_back({reinterpret_cast<void*>(fn), &CallFree}); }
    void Remove(void (*fn)(Args...)) { RemoveHandler({reinterpret_cast<void*>(fn), &CallFree}); }

    template <auto Method, class T>
    void Add(T* target) {
        handlers_.push_back({target, &CallMethod<Method, T>});
    }
    template <auto Method, class T>
    void Remove(T* target) {
        RemoveHandler({target, &CallMethod<Method, T>});
    }

    // An event that starts out holding one handler that does nothing, for
    // events whose listeners count on it never being raised empty.
    static EventOf StartingWithANoOp() {
        EventOf e;
        e.Add(&NoOp);
        return e;
    }

    // Handlers added or removed while raising take effect from the next raise.
    void Invoke(Args... args) {
        snapshot_ = handlers_;
        for (const Handler& h : snapshot_) h.thunk(h.target, args...);
    }
    size_t Count() const { return handlers_.size(); }
    void Clear() { handlers_.clear(); }

private:
    struct Handler {
        void* target;
        Thunk thunk;
        bool operator==(const Handler&) const = default;
    };
    static void NoOp(Args...) {}
    static void CallFree(void* fn, Args... args) { reinterpret_cast<void (*)(Args...)>(fn)(args...); }
    template <auto Method, class T>
    static void CallMethod(void* target, Args... args) {
        (static_cast<T*>(target)->*Method)(args...);
    }
    // Removes the last matching handler, as delegates do.
    void RemoveHandler(const Handler& h) {
        auto it = std::find(handlers_.rbegin(), handlers_.rend(), h);
        if (it != handlers_.rend()) handlers_.erase(std::next(it).base());
    }

    std::vector<Handler> handlers_;
    std::vector<Handler> snapshot_;
};

using Event = EventOf<>;

}  // namespace dt
