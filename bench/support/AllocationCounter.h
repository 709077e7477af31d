// Counts heap allocations, so that benchmarks can show a steady state that
// never reaches the heap.
#pragma once

#include <cstdint>

namespace dt::bench {

uint64_t AllocationCount();

// Allocations made while the object lives.
class AllocationScope {
public:
    AllocationScope() : start_(AllocationCount()) {}
    uint64_t count() const { return AllocationCount() - start_; }

private:
    uint64_t start_;
};

}  // namespace dt::bench
