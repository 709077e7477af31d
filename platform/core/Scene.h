// The loaded scene: owns its objects and runs their components' moments.
#pragma once

#include "platform/core/GameObject.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace dt {

// Old object or component → its copy, for references inside a copied template.
// Pairs are added while copying and sorted once before the first Map; its
// memory is kept for the next copy.
class RefRemap {
public:
    void Add(const Object* from, Object* to) { pairs_.emplace_back(from, to); }
    void Sort() { std::sort(pairs_.begin(), pairs_.end()); }
    void Clear() { pairs_.clear(); }
    // The copy of target when target was copied, else target itself.
    template <class T>
    Ref<T> Map(const Ref<T>& ref) const {
        const Object* t = ref.Unchecked();
        if (!t) return ref;
        auto it = std::lower_bound(pairs_.begin(), pairs_.end(), t, [](const auto& p, const Object* o) { return p.first < o; });
        return it == pairs_.end() || it->first != t ? ref : Ref<T>(static_cast<T*>(it->second));
    }

private:
    std::vector<std::pair<const Object*, Object*>> pairs_;
};

class Scene {
public:
    // A scene that is not live only stores objects (templates); nothing runs.
    explicit Scene(std::string name, bool live = true);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    bool live() const { return live_; }

    // New objects wait for FinishConstruction before any moment runs.
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    void FinishConstruction(GameObject& root);
    // Wakes several hierarchies as one batch, in execution order (a scene load).
    void FinishConstruction(const std::vector<GameObject*>& roots);
    // A copy of original (from any scene) in this scene, with references
    // inside the copied hierarchy remapped to the copy.
    GameObject* Copy(const GameObject& original, Transform* parent, bool finish = true);

    void Destroy(GameObject& object);
    void Destroy(Component& component);
    bool HasPendingDestroy() const { return !doomedObjects_.empty() || !doomedComponents_.empty(); }
    void FlushDestroyed();
    void DestroyAll();

    // The moments, in frame order.
    void RunPendingStarts();
    void FixedUpdate();
    void Update();
    void LateUpdate();

    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    std::vector<GameObject*> Roots() const;
    GameObject* Find(const std::string& nameOrPath) const;  // active objects only
    GameObject* FindByPath(const std::string& path) const;  // active or not
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& o : objects_) {
            if (o->pendingDestroy_ || o->constructing_ || (!includeInactive && !o->activeInHierarchy_)) continue;
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }

    // Started components that have a per-frame moment of their own.
    size_t RunningComponentCount() const { return runningCount_; }

private:
    friend class GameObject;
    friend class Component;
    void Attach(Component& c);
    // Turns the objects under root on or off as their parents' state says,
    // and tells their components.
    void RefreshActivation(GameObject& root, bool parentActive);
    void ActivationChanged(std::vector<GameObject*>& changed);
    void ComponentEnabled(Component& c);
    void ComponentDisabled(Component& c);
    void QueueStart(Component& c);
    void MarkDoomed(GameObject& o);
    void DestroyNow(GameObject& o);
    void KillComponent(Component& c);
    void CopyInto(const GameObject& from, GameObject& to, RefRemap& remap, std::vector<Component*>& made);
    void StartRunning(Component& c);
    void StopRunning(Component& c);

    std::string name_;
    bool live_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    // Started components whose class has its own FixedUpdate, Update or
    // LateUpdate, by execution order: idle ones cost a frame nothing.
    std::vector<Component*> fixedUpdating_, updating_, lateUpdating_;
    size_t runningCount_ = 0;
    std::vector<Component*> pending_;  // waiting for Start
    std::vector<Component*> batch_;
    std::vector<GameObject*> doomedObjects_;
    std::vector<Component*> doomedComponents_;
    bool runningHasHoles_ = false;
    // Kept between copies, so that copying a template in play reuses their memory.
    std::vector<RefRemap> spareRemaps_;
};

}  // namespace dt
