// The components of one class that are enabled in the active hierarchy, kept
// up to date from OnEnable and OnDisable so per-frame code never searches the
// scene. Order is not kept (removal swaps the last one in).
#pragma once

#include <cstdint>
#include <vector>

namespace dt {

template <class T>
class ActiveList {
public:
    void Add(T* item, size_t& index) {
        if (index != SIZE_MAX) return;
        index = items_.size();
        items_.push_back(item);
    }
    void Remove(T* item, size_t& index) {
        if (index == SIZE_MAX || index >= items_.size() || items_[index] != item) return;
        T* last = items_.back();
        items_[index] = last;
        IndexOf(last) = index;
        items_.pop_back();
        index = SIZE_MAX;
    }
    const std::vector<T*>& items() const { return items_; }

private:
    static size_t& IndexOf(T* item) { return item->activeIndex_; }
    std::vector<T*> items_;
};

}  // namespace dt
