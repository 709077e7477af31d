// A behaviour attached to a scene object. The engine calls its moments in the
// frame order of the engine loop; lower execution orders run first.
#pragma once

#include "platform/core/Object.h"

#include <cstdint>
#include <string>
#include <vector>

namespace dt {

class GameObject;
class Transform;
class Collider;
class Collision;
struct ComponentType;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *object_; }
    Transform& transform() const;
    const std::string& name() const;
    const ComponentType& type() const { return *type_; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool CompareTag(const std::string& tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Ends every timed sequence this component owns.
    void StopAllSequences();

    // The engine's moments. Override what the behaviour needs.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Contact moments, called after each physics step on every component of both objects.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}

    // Bumped each time the component leaves the active hierarchy or is
    // destroyed; a timed sequence started under an older epoch has ended.
    uint32_t activationEpoch() const { return epoch_; }

private:
    friend class GameObject;
    friend class Scene;
    GameObject* object_ = nullptr;
    const ComponentType* type_ = nullptr;
    uint64_t sequenceNumber_ = 0;  // creation order, breaks execution-order ties
    uint32_t epoch_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool pendingStart_ = false;
    bool running_ = false;  // in the scene's per-frame lists
    bool enabledCalled_ = false;  // OnEnable has run without a matching OnDisable

public:
    int executionOrder() const;
    uint64_t sequenceNumber() const { return sequenceNumber_; }
};

}  // namespace dt
