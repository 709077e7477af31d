/*
 * Runs the life of a scene's objects and components, from creation through waking, starting and
 * per-frame moments to removal. CreateObject only stores an object; FinishConstruction, Attach and
 * RefreshActivation wake components, and ComponentEnabled queues them for RunPendingStarts, which
 * enters those with per-frame moments in the sorted lists that FixedUpdate, Update and LateUpdate
 * walk. Destroy only queues, and FlushDestroyed later runs the last moments and frees the memory.
 * Game code can re-enter the scene from a moment, so state flags are set before the moment they
 * guard and checked again after it.
 */
#include "platform/core/Scene.h"

#include "platform/core/Log.h"
#include "platform/core/SpareVectors.h"
#include "platform/core/Trace.h"

#include <algorithm>

namespace dt {

namespace {
// Shared by all scenes and only ever counted up, so two components never tie in RunsBefore.
uint64_t g_nextSequenceNumber = 1;

// Lower execution order first, then age: order 0 with number 9 runs before order 5 with number 2,
// but after order 0 with number 3.
bool RunsBefore(const Component* a, const Component* b) {
    int oa = a->executionOrder(), ob = b->executionOrder();
    return oa != ob ? oa < ob : a->sequenceNumber() < b->sequenceNumber();
}

// Calls a moment on each listed component that is active and enabled. The
// list may gain holes meanwhile (nulls), never new members.
template <class Moment>
void RunMoment(const std::vector<Component*>& list, Moment moment) {
    // The state is checked just before each call, so a component that an earlier one turned off is
    // skipped in the same pass.
    for (size_t i = 0; i < list.size(); ++i)
        if (Component* c = list[i]; c && c->isActiveAndEnabled()) (c->*moment)();
}

void InsertInOrder(std::vector<Component*>& list, Component* c) {
    auto at = std::upper_bound(list.begin(), list.end(), c, [](const Component* a, const Component* b) {
        return b && RunsBefore(a, b);
    });
    list.insert(at, c);
}

// Leaves a hole instead of erasing, so the indices of a RunMoment under way do not shift.
// FlushDestroyed closes the holes.
void Unlist(std::vector<Component*>& list, const Component* c) {
    auto it = std::find(list.begin(), list.end(), c);
    if (it != list.end()) *it = nullptr;
}

void TraceActive(const GameObject& o) {
    // The path is built only for a trace that is written.
    if (o.traced && Trace::Enabled()) Trace::Event("active").Str("path", o.Path()).Bool("on", o.activeInHierarchy()).Emit();
}
}  // namespace

// The lists of a new scene take the memory of a scene gone before.
Scene::Scene(std::string name, bool live) : name_(std::move(name)), live_(live) {
    SpareVectors<std::unique_ptr<GameObject>>::Lend(objects_);
    for (auto* list : {&fixedUpdating_, &updating_, &lateUpdating_, &pending_, &batch_}) SpareVectors<Component*>::Lend(*list);
    // Reserved after the lending, so memory that is already large enough is kept as it is.
    fixedUpdating_.reserve(256);
    updating_.reserve(1024);
    lateUpdating_.reserve(256);
    pending_.reserve(256);
    batch_.reserve(256);
}

Scene::~Scene() {
    // Comes first because OnDisable and OnDestroy run in here and still need the scene's lists.
    DestroyAll();
    // In the reverse order, so that the next scene's lists take memory of the same size.
    for (auto* list : {&batch_, &pending_, &lateUpdating_, &updating_, &fixedUpdating_}) SpareVectors<Component*>::Give(*list);
    SpareVectors<std::unique_ptr<GameObject>>::Give(objects_);
    SpareVectors<GameObject*>::Give(doomedObjects_);
    SpareVectors<Component*>::Give(doomedComponents_);
}

// The scene owns the object through a unique_ptr, so the returned pointer stays valid when
// objects_ grows. The parent link is written directly and tells no component; activity is worked
// out in FinishConstruction.
GameObject* Scene::CreateObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject* o = objects_.back().get();
    if (parent) {
        o->transform_.parent_ = parent;
        SpareVectors<Transform*>::Lend(parent->children_);
        parent->children_.push_back(&o->transform_);
    }
    return o;
}

// Numbers every component, even in a scene that is not live, but wakes it here only on a live,
// active and finished object. Others wait for ActivationChanged.
void Scene::Attach(Component& c) {
    c.sequenceNumber_ = g_nextSequenceNumber++;
    if (!live_ || c.object_->constructing_ || !c.object_->activeInHierarchy_) return;
    // Added to a live, active object: it wakes at once.
    c.awoken_ = true;
    c.Awake();
    // Awake may have disabled the component, turned its object off or destroyed it, so all three
    // are checked again before OnEnable.
    if (c.enabled_ && c.object_->activeInHierarchy_ && c.IsAlive()) ComponentEnabled(c);
}

void Scene::FinishConstruction(GameObject& root) { FinishConstruction(std::vector<GameObject*>{&root}); }

void Scene::FinishConstruction(const std::vector<GameObject*>& roots) {
    std::vector<GameObject*> stack = SpareVectors<GameObject*>::Take();
    stack.assign(roots.begin(), roots.end());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // The whole of every hierarchy leaves construction before the first Awake, so a component
        // that an Awake adds to any of these objects can wake at once.
        o->constructing_ = false;
        for (Transform* c : o->transform_.children()) stack.push_back(&c->gameObject());
    }
    SpareVectors<GameObject*>::Give(stack);
    if (!live_) return;
    std::vector<GameObject*> changed = SpareVectors<GameObject*>::Take();
    for (GameObject* root : roots) {
        const Transform* p = root->transform_.parent();
        // A root without a parent counts as having an active one. The changes of all roots gather
        // in one list, so ActivationChanged orders their components across hierarchies and not
        // root by root.
        root->RefreshHierarchy(p ? p->gameObject().activeInHierarchy_ : true, changed);
    }
    ActivationChanged(changed);
    SpareVectors<GameObject*>::Give(changed);
}

void Scene::RefreshActivation(GameObject& root, bool parentActive) {
    std::vector<GameObject*> changed = SpareVectors<GameObject*>::Take();
    root.RefreshHierarchy(parentActive, changed);
    ActivationChanged(changed);
    SpareVectors<GameObject*>::Give(changed);
}

// Tells the components of all changed objects in execution order, whichever object they sit on.
// The direction is read from the first object alone, so one batch must hold only objects that
// changed the same way.
void Scene::ActivationChanged(std::vector<GameObject*>& changed) {
    if (changed.empty()) return;
    std::vector<Component*> comps = SpareVectors<Component*>::Take();
    // Collected up front because a moment may add components to these objects while the loop below
    // runs; Attach takes care of the new ones.
    for (GameObject* o : changed)
        for (auto& c : o->components_) comps.push_back(c.get());
    std::stable_sort(comps.begin(), comps.end(), RunsBefore);
    bool nowActive = changed.front()->activeInHierarchy_;
    for (Component* c : comps) {
        if (!c->IsAlive()) continue;
        if (nowActive) {
            if (!c->object_->activeInHierarchy_) continue;  // an earlier moment turned it off again
            if (!c->awoken_) {
                // Set before the call, so a change of activity from inside Awake cannot wake the
                // component twice.
                c->awoken_ = true;
                c->Awake();
            }
            if (c->enabled_ && c->object_->activeInHierarchy_ && !c->enabledCalled_) ComponentEnabled(*c);
        } else {
            // Raised even when OnDisable is not due. A sequence remembers the epoch it began in,
            // so it ends even if the object is turned off and on again before the scheduler looks.
            ++c->epoch_;
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
        }
    }
    for (GameObject* o : changed) TraceActive(*o);
    SpareVectors<Component*>::Give(comps);
}

// The flag goes up before OnEnable, which makes a nested call return at once. Start is only queued
// here, so OnEnable always comes before it.
void Scene::ComponentEnabled(Component& c) {
    if (!live_ || c.enabledCalled_) return;
    c.enabledCalled_ = true;
    c.OnEnable();
    QueueStart(c);
}

// Leaves the epoch alone, which is why clearing a component's enabled flag does not end its
// sequences.
void Scene::ComponentDisabled(Component& c) {
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    c.OnDisable();
}

void Scene::QueueStart(Component& c) {
    if (c.started_ || c.pendingStart_) return;
    c.pendingStart_ = true;
    pending_.push_back(&c);
}

// Works in rounds: what a Start enables lands in pending_ and starts in the next round of the same
// call. If A's Start enables B, B starts before this returns, but after the rest of A's round,
// even when B has the lower execution order.
void Scene::RunPendingStarts() {
    while (!pending_.empty()) {
        batch_.swap(pending_);
        pending_.clear();
        std::stable_sort(batch_.begin(), batch_.end(), RunsBefore);
        for (Component* c : batch_) {
            c->pendingStart_ = false;
            // A component turned off since it was queued is dropped with started_ still false, so
            // the next time it is enabled it is queued again.
            if (c->started_ || !c->isActiveAndEnabled()) continue;
            c->started_ = true;
            StartRunning(*c);
            c->Start();
        }
        batch_.clear();
    }
}

// A component with several per-frame moments enters several lists but counts once. It stays listed
// while disabled, and RunMoment passes over it. One with none keeps running_ false, so StopRunning
// ignores it.
void Scene::StartRunning(Component& c) {
    const ComponentType& type = c.type();
    if (!type.hasFixedUpdate && !type.hasUpdate && !type.hasLateUpdate) return;
    if (type.hasFixedUpdate) InsertInOrder(fixedUpdating_, &c);
    if (type.hasUpdate) InsertInOrder(updating_, &c);
    if (type.hasLateUpdate) InsertInOrder(lateUpdating_, &c);
    c.running_ = true;
    ++runningCount_;
}

void Scene::StopRunning(Component& c) {
    if (!c.running_) return;
    const ComponentType& type = c.type();
    if (type.hasFixedUpdate) Unlist(fixedUpdating_, &c);
    if (type.hasUpdate) Unlist(updating_, &c);
    if (type.hasLateUpdate) Unlist(lateUpdating_, &c);
    c.running_ = false;
    --runningCount_;
    runningHasHoles_ = true;
}

void Scene::FixedUpdate() { RunMoment(fixedUpdating_, &Component::FixedUpdate); }
void Scene::Update() { RunMoment(updating_, &Component::Update); }
void Scene::LateUpdate() { RunMoment(lateUpdating_, &Component::LateUpdate); }

// ---- destruction -------------------------------------------------------------

void Scene::Destroy(GameObject& object) {
    // The object stays alive and keeps its place until FlushDestroyed. Only the object itself is
    // marked here; its children are marked in DestroyNow.
    if (object.pendingDestroy_) return;
    SpareVectors<GameObject*>::Lend(doomedObjects_);
    doomedObjects_.push_back(&object);
    object.pendingDestroy_ = true;
}

void Scene::Destroy(Component& component) {
    // Each component may be queued once only, since FlushDestroyed frees it when its turn comes
    // and a second entry would point at freed memory.
    if (std::find(doomedComponents_.begin(), doomedComponents_.end(), &component) != doomedComponents_.end()) return;
    SpareVectors<Component*>::Lend(doomedComponents_);
    doomedComponents_.push_back(&component);
}

// The last moments run while the component still counts as alive: OnDisable if it was enabled,
// then OnDestroy if it ever woke. One that never woke goes silently.
void Scene::KillComponent(Component& c) {
    if (!c.IsAlive()) return;
    ++c.epoch_;
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.OnDisable();
    }
    if (c.awoken_) c.OnDestroy();
    c.MarkDead();
    StopRunning(c);
    if (c.pendingStart_) std::replace(pending_.begin(), pending_.end(), &c, static_cast<Component*>(nullptr));
}

void Scene::DestroyNow(GameObject& root) {
    // Children first see their parent still in place, as in a normal teardown.
    std::vector<GameObject*> subtree = SpareVectors<GameObject*>::Take();
    subtree.push_back(&root);
    // Breadth first, parents before children. The list grows while it is walked, so it is indexed;
    // an iterator would not survive a reallocation.
    for (size_t i = 0; i < subtree.size(); ++i)
        for (Transform* c : subtree[i]->transform_.children()) subtree.push_back(&c->gameObject());
    for (GameObject* o : subtree) {
        o->pendingDestroy_ = true;
        bool wasActive = o->activeInHierarchy_;
        // Cleared before the components are told, so their OnDisable and OnDestroy already see the
        // object as inactive.
        o->activeInHierarchy_ = false;
        for (auto& c : o->components_) KillComponent(*c);
        if (wasActive && o->traced && live_) TraceActive(*o);
        o->MarkDead();
    }
    SpareVectors<GameObject*>::Give(subtree);
    // Only the root leaves its parent's child list; the links below it go when the subtree is
    // freed.
    root.transform_.DetachFromParent();
}

// Each list is emptied into a local one and its memory taken back after,
// unless a moment destroyed more meanwhile.
void Scene::FlushDestroyed() {
    if (!doomedComponents_.empty()) {
        std::vector<Component*> doomed = SpareVectors<Component*>::Take();
        doomed.swap(doomedComponents_);
        for (Component* c : doomed) {
            GameObject* o = c->object_;
            if (o->pendingDestroy_) continue;  // goes with its object below
            KillComponent(*c);
            auto& list = o->components_;
            list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }), list.end());
        }
        doomed.clear();
        if (doomedComponents_.empty()) doomedComponents_.swap(doomed);
        SpareVectors<Component*>::Give(doomed);
    }
    if (!doomedObjects_.empty()) {
        std::vector<GameObject*> doomed = SpareVectors<GameObject*>::Take();
        doomed.swap(doomedObjects_);
        // With a parent and its child both queued, the child may already have died with the
        // parent, so it is passed over.
        for (GameObject* o : doomed)
            if (o->IsAlive()) DestroyNow(*o);
        doomed.clear();
        if (doomedObjects_.empty()) doomedObjects_.swap(doomed);
        SpareVectors<GameObject*>::Give(doomed);
        // Dead objects leave the scene; pending_ no longer points into them.
        std::erase_if(pending_, [](Component* c) { return !c; });
        // Freed only after the whole batch is dead, so pointers between the doomed objects hold
        // while their moments run.
        std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o->IsAlive(); });
    }
    if (runningHasHoles_) {
        std::erase(fixedUpdating_, nullptr);
        std::erase(updating_, nullptr);
        std::erase(lateUpdating_, nullptr);
        runningHasHoles_ = false;
    }
}

void Scene::MarkDoomed(GameObject& o) { Destroy(o); }

// Queues the roots only, since DestroyNow takes the children along. Nothing is destroyed inside
// the loop, so no moment can change objects_ under it.
void Scene::DestroyAll() {
    for (auto& o : objects_)
        if (!o->transform_.parent() && o->IsAlive()) Destroy(*o);  // the roots
    FlushDestroyed();
    fixedUpdating_.clear();
    updating_.clear();
    lateUpdating_.clear();
    runningCount_ = 0;
    pending_.clear();
    objects_.clear();
}

// ---- queries -------------------------------------------------------------------

std::vector<GameObject*> Scene::Roots() const {
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (!o->transform_.parent() && o->IsAlive()) roots.push_back(o.get());
    return roots;
}

// "A/B/C" looks for a root named A and asks its transform for "B/C". A root with the right name
// but no such child does not end the search, as another root may share the name.
GameObject* Scene::FindByPath(const std::string& path) const {
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (auto& o : objects_) {
        if (!o->IsAlive() || o->transform_.parent() || o->name != head) continue;
        if (slash == std::string::npos) return o.get();
        if (Transform* t = o->transform_.Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

// A plain name matches at any depth and skips inactive objects until an active one fits. A path
// stops at its first match and gives null if that one is inactive.
GameObject* Scene::Find(const std::string& nameOrPath) const {
    if (nameOrPath.find('/') != std::string::npos) {
        GameObject* o = FindByPath(nameOrPath);
        return o && o->activeInHierarchy_ ? o : nullptr;
    }
    for (auto& o : objects_)
        if (o->IsAlive() && o->activeInHierarchy_ && o->name == nameOrPath) return o.get();
    return nullptr;
}

// ---- copies ----------------------------------------------------------------------

void Scene::CopyInto(const GameObject& from, GameObject& to, RefRemap& remap, std::vector<Component*>& made) {
    to.tag = from.tag;
    to.traced = from.traced;
    to.layer_ = from.layer_;
    // Private fields are written directly here, so no activation pass runs; FinishConstruction
    // works out the real state later.
    to.activeSelf_ = from.activeSelf_;
    to.transform_.localPosition_ = from.transform_.localPosition_;
    to.transform_.localRotation_ = from.transform_.localRotation_;
    to.transform_.localScale_ = from.transform_.localScale_;
    remap.Add(&from, &to);
    SpareVectors<std::unique_ptr<Component>>::Lend(to.components_);
    to.components_.reserve(to.components_.size() + from.components_.size());
    for (auto& src : from.components_) {
        if (!src->IsAlive()) continue;
        Component* c = to.AddComponent(*src->type_);
        c->enabled_ = src->enabled_;
        // References still point at the originals after this; Copy redirects them once every pair
        // is known.
        for (const FieldInfo& f : src->type_->fields) f.copy(*c, *src);
        remap.Add(src.get(), c);
        made.push_back(c);
    }
    if (!from.transform_.children().empty()) SpareVectors<Transform*>::Lend(to.transform_.children_);
    to.transform_.children_.reserve(to.transform_.children_.size() + from.transform_.children().size());
    for (Transform* child : from.transform_.children()) {
        const GameObject& fc = child->gameObject();
        if (!fc.IsAlive()) continue;
        // Parents are copied before their children and in child order, so sequence numbers in the
        // copy follow the hierarchy.
        GameObject* copy = CreateObject(fc.name, &to.transform_);
        CopyInto(fc, *copy, remap, made);
    }
}

GameObject* Scene::Copy(const GameObject& original, Transform* parent, bool finish) {
    RefRemap remap;
    if (!spareRemaps_.empty()) {
        remap = std::move(spareRemaps_.back());
        spareRemaps_.pop_back();
    }
    std::vector<Component*> made = SpareVectors<Component*>::Take();
    GameObject* root = CreateObject(original.name, parent);
    CopyInto(original, *root, remap, made);
    // Map searches by halves, so the pairs must be sorted before the first remap. Remapping is a
    // second pass because a field may refer to an object that is copied later than its own.
    remap.Sort();
    for (Component* c : made)
        for (const FieldInfo& f : c->type_->fields)
            if (f.remap) f.remap(*c, remap);
    remap.Clear();
    // Handed back before FinishConstruction, whose Awake calls may copy again and can then reuse
    // it.
    spareRemaps_.push_back(std::move(remap));
    SpareVectors<Component*>::Give(made);
    // Without finish the copy stays under construction and silent, so the caller can still set it
    // up, and must call FinishConstruction itself.
    if (finish) FinishConstruction(*root);
    return root;
}

}  // namespace dt
