/*
 * Rounds each request up to a size class and serves it from that class's list of returned blocks,
 * turning to the heap when the list is empty.
 */
#include "platform/core/BlockPool.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define DT_POOL_BYPASSED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DT_POOL_BYPASSED 1
#endif
#endif

namespace dt {

#ifdef DT_POOL_BYPASSED
void* BlockPool::Allocate(std::size_t size) { return ::operator new(size); }
void BlockPool::Release(void* p, std::size_t) noexcept { ::operator delete(p); }
#else

void* BlockPool::Allocate(std::size_t size) {
    // 65 bytes give class 2, a block of 128. Sizes above 4032 reach class 64 and bypass the lists.
    std::size_t c = (size + kClass - 1) / kClass;
    if (c >= kClasses) return ::operator new(size);
    if (Node* n = free_[c]) {
        free_[c] = n->next;
        return n;
    }
    return ::operator new(c * kClass);
}

// The size must give the same class as at allocation, or a later request could receive too small a
// block.
void BlockPool::Release(void* p, std::size_t size) noexcept {
    if (!p) return;
    std::size_t c = (size + kClass - 1) / kClass;
    if (c >= kClasses) {
        ::operator delete(p);
        return;
    }
    // The link is stored inside the free block itself.
    Node* n = static_cast<Node*>(p);
    n->next = free_[c];
    free_[c] = n;
}

#endif

BlockPool::~BlockPool() {
    for (Node* n : free_)
        while (n) {
            // Read before the block that holds it is freed.
            Node* next = n->next;
            ::operator delete(n);
            n = next;
        }
}

// Never destroyed: objects held by statics may be freed after it would be.
BlockPool& BlockPool::Shared() {
    static BlockPool& pool = *new BlockPool;
    return pool;
}

}  // namespace dt
