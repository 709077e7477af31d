// A number given to an object when it is made, counting up across the
// process, and a fresh one for every copy. The renderer orders its draws by
// it rather than by address, so that the same game draws in the same order,
// and so gives the same picture, from build to build and run to run.
#pragma once

#include <atomic>
#include <cstdint>

namespace dt {

class CreationOrder {
public:
    CreationOrder() : value_(Next()) {}
    CreationOrder(const CreationOrder&) : CreationOrder() {}
    // An object assigned to keeps its own place.
    CreationOrder& operator=(const CreationOrder&) { return *this; }

    uint64_t value() const { return value_; }

private:
    static uint64_t Next() {
        static std::atomic<uint64_t> next{1};
        return next.fetch_add(1, std::memory_order_relaxed);
    }
    uint64_t value_;
};

}  // namespace dt
