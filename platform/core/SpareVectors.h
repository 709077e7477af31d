// Emptied lists kept with their memory, per element type, so that the next
// user of a list of that kind takes one instead of reaching the heap: a
// level's objects and scene take the component, child and bookkeeping lists
// of the last level's (built while the last level still lives, they take
// those of the level before), and lists lent out for a moment (turning
// objects on and off, inside a component's OnEnable too) come back. Main
// thread only, as the scene objects that use it.
#pragma once

#include <utility>
#include <vector>

namespace dt {

template <class T>
class SpareVectors {
public:
    // Empties list and keeps its memory.
    static void Give(std::vector<T>& list) {
        if (list.capacity() == 0) return;
        list.clear();
        Spares().push_back(std::move(list));
        list = std::vector<T>();
    }
    // An empty list, with a kept one's memory if there is one.
    static std::vector<T> Take() {
        std::vector<T> list;
        Lend(list);
        return list;
    }
    // Gives list (one that has no memory yet) a kept one's memory, if any.
    static void Lend(std::vector<T>& list) {
        auto& spares = Spares();
        if (list.capacity() != 0 || spares.empty()) return;
        list = std::move(spares.back());
        spares.pop_back();
    }

private:
    // Never destroyed: objects held by statics may go after it would.
    static std::vector<std::vector<T>>& Spares() {
        static auto& spares = *new std::vector<std::vector<T>>;
        return spares;
    }
};

}  // namespace dt
