/*
 * Holds an object's components and works out whether it is active in the hierarchy, which needs
 * its own flag, an active parent and finished construction. SetActive and OnParentChanged pass a
 * change on to the scene, while RefreshHierarchy recomputes a whole subtree and collects the
 * objects whose state flipped. Memory of the component and child lists is passed from dead objects
 * to new ones.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SpareVectors.h"
#include "platform/core/Trace.h"

#include <algorithm>

namespace dt {

GameObject::GameObject(Scene& scene, std::string objectName)
    : name(std::move(objectName)), scene_(&scene), transform_(*this) {}

GameObject::~GameObject() {
    // The lists' memory goes to the next objects (the components go first, as they would with the list).
    components_.clear();
    SpareVectors<std::unique_ptr<Component>>::Give(components_);
    SpareVectors<Transform*>::Give(transform_.children_);
}

void GameObject::SetLayer(int layer) { layer_ = std::clamp(layer, 0, 31); }

std::string GameObject::Path() const {
    std::string path = name;
    // Walks up to the root, putting each name in front: Coin under Row under Level gives
    // "Level/Row/Coin".
    for (const Transform* t = transform_.parent(); t; t = t->parent()) path = t->gameObject().name + "/" + path;
    return path;
}

void GameObject::RefreshHierarchy(bool parentActive, std::vector<GameObject*>& changed) {
    bool now = parentActive && activeSelf_ && !constructing_;
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        changed.push_back(this);
    }
    // Children are visited even when this object did not flip, so a change further down is still
    // found.
    for (Transform* child : transform_.children()) child->gameObject().RefreshHierarchy(now, changed);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // The flag is stored but nothing is refreshed yet; during construction, a later
    // RefreshHierarchy picks it up.
    if (constructing_ || pendingDestroy_) return;
    const Transform* p = transform_.parent();
    // A root has no parent to hold it back, so it counts as having an active one.
    scene_->RefreshActivation(*this, p ? p->gameObject().activeInHierarchy_ : true);
}

void GameObject::OnParentChanged() {
    if (constructing_) return;
    const Transform* p = transform_.parent();
    scene_->RefreshActivation(*this, p ? p->gameObject().activeInHierarchy_ : true);
}

Component* GameObject::AddComponent(const ComponentType& type) {
    Component* c = type.create();
    // Most objects have a few components: one list of at least four, not one per doubling.
    SpareVectors<std::unique_ptr<Component>>::Lend(components_);
    if (components_.capacity() < 4) components_.reserve(4);
    components_.emplace_back(c);
    // Both links must be set before Attach, so that the scene can reach the component's object and
    // type. The component's constructor has already run without them.
    c->object_ = this;
    c->type_ = &type;
    scene_->Attach(*c);
    return c;
}

void GameObject::RemoveComponent(Component& c) { scene_->Destroy(c); }

GameObject* GameObject::Find(const std::string& nameOrPath) {
    Scene* s = Engine::Current().activeScene();
    return s ? s->Find(nameOrPath) : nullptr;
}

}  // namespace dt
