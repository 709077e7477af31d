// Base of everything the scene owns (objects and components), and the handles
// that refer to them. A handle reads as empty once its target is destroyed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

namespace dt {

// Every live object holds a slot in one table; a slot's generation changes when
// its object is destroyed, which is how stale handles notice.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t Slot() const { return slot_; }
    uint32_t Generation() const { return generation_; }
    // False from the moment the object is marked for destruction.
    bool IsAlive() const { return alive_; }

    static bool IsLive(uint32_t slot, uint32_t generation);

    // Objects and components come from a pool, so that a level's objects
    // reuse the memory of the last one's and copies made in play (coins,
    // pieces) stop reaching the heap once the pool has warmed up.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

protected:
    friend class Scene;
    friend class GameObject;
    void MarkDead();

private:
    uint32_t slot_;
    uint32_t generation_;
    bool alive_ = true;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Reset(other.Get());
    }

    T* Get() const { return ptr_ && Object::IsLive(slot_, generation_) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }

    // The raw target even when destroyed; used only for identity while remapping copies.
    T* Unchecked() const { return ptr_; }

    void Reset(T* target = nullptr) {
        ptr_ = target;
        // Through the base: a component may declare its own member named Slot.
        if (const Object* o = target) {
            slot_ = o->Slot();
            generation_ = o->Generation();
        }
    }

private:
    T* ptr_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace dt
