/*
 * Gives every object a slot and a generation number, by which handles tell whether their target
 * still lives. Birth makes the slot's generation odd and death makes it even, and freed slots are
 * used again. The objects' memory comes from a shared pool.
 */
#include "platform/core/Object.h"

#include "platform/core/BlockPool.h"

#include <vector>

namespace dt {

namespace {
struct SlotTable {
    std::vector<uint32_t> generations;  // odd while the slot's object lives
    std::vector<uint32_t> free;
};
SlotTable& Slots() {
    static SlotTable table;
    return table;
}
}  // namespace

Object::Object() {
    SlotTable& t = Slots();
    if (!t.free.empty()) {
        slot_ = t.free.back();
        t.free.pop_back();
    } else {
        slot_ = static_cast<uint32_t>(t.generations.size());
        t.generations.push_back(0);
    }
    // A new slot goes from 0 to 1, to 2 on death and to 3 when reused, so a handle holding 1 no
    // longer matches.
    generation_ = ++t.generations[slot_];
}

Object::~Object() {
    SlotTable& t = Slots();
    // After MarkDead the numbers differ, which prevents a second increment that would make the
    // dead slot odd.
    if (t.generations[slot_] == generation_) ++t.generations[slot_];
    t.free.push_back(slot_);
}

void Object::MarkDead() {
    if (!alive_) return;
    alive_ = false;
    SlotTable& t = Slots();
    // Handles read as empty from here on, but the slot is only freed by the destructor.
    if (t.generations[slot_] == generation_) ++t.generations[slot_];
}

void* Object::operator new(std::size_t size) { return BlockPool::Shared().Allocate(size); }
void Object::operator delete(void* p, std::size_t size) noexcept { BlockPool::Shared().Release(p, size); }

bool Object::IsLive(uint32_t slot, uint32_t generation) {
    SlotTable& t = Slots();
    return slot < t.generations.size() && t.generations[slot] == generation;
}

}  // namespace dt
