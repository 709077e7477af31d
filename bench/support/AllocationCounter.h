// Counts heap allocations, so that benchmarks can show a steady state that
// never reaches the heap.
#pragma once

#include <cstdint>
#include <string>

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

// Where allocations come from: while recording, every allocation's call
// stack is kept (in memory set aside up front, so recording allocates
// nothing itself). Keep() files the stacks recorded since the last Restart()
// under a moment's name; Print() groups each moment's allocations by the
// first few of our own functions on their stacks, most first. Meant for
// finding what to pool, not for timing: a stack costs microseconds.
class AllocationStacks {
public:
    AllocationStacks();
    ~AllocationStacks();
    AllocationStacks(const AllocationStacks&) = delete;
    AllocationStacks& operator=(const AllocationStacks&) = delete;

    void Restart();
    void Keep(const std::string& moment);
    // To standard output; `depth` of our own frames name a group.
    void Print(int depth = 4, int groups = 25) const;

private:
    struct Kept;
    Kept* kept_;
};

}  // namespace dt::bench
