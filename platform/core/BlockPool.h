// Free lists of heap blocks in 64-byte size classes up to 4 KiB: a block
// given back is handed out again for the next request of its class, so that
// what comes and goes in play (coroutine frames, objects and components)
// stops reaching the heap once the pool has warmed up. Larger requests go
// straight to the heap. Not thread-safe: its users live on the main thread.
// Under AddressSanitizer every request goes to the heap, so that a use after
// free is still caught.
#pragma once

#include <array>
#include <cstddef>

namespace dt {

class BlockPool {
public:
    static constexpr std::size_t kClass = 64;
    static constexpr std::size_t kClasses = 64;

    BlockPool() = default;
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;
    ~BlockPool();

    // The pool of the main thread's scene objects and timed sequences.
    static BlockPool& Shared();

    void* Allocate(std::size_t size);
    // size: the size asked for when the block was allocated.
    void Release(void* p, std::size_t size) noexcept;

private:
    struct Node {
        Node* next;
    };
    std::array<Node*, kClasses> free_{};
};

}  // namespace dt
