/*
 * Answers a component's questions from its object and type, and passes changes of its enabled
 * state on to the scene.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Sequence.h"

namespace dt {

Transform& Component::transform() const { return object_->transform(); }
const std::string& Component::name() const { return object_->name; }
bool Component::CompareTag(const std::string& tag) const { return object_->tag == tag; }
int Component::executionOrder() const { return type_ ? type_->executionOrder : 0; }

bool Component::isActiveAndEnabled() const { return enabled_ && object_->activeInHierarchy() && IsAlive(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Recorded even under an inactive object, though the scene is told only while the object is
    // active in the hierarchy. Setting the same value again does nothing.
    enabled_ = enabled;
    if (!object_->activeInHierarchy()) return;
    if (enabled)
        object_->scene().ComponentEnabled(*this);
    else
        object_->scene().ComponentDisabled(*this);
}

void Component::StopAllSequences() { SequenceScheduler::Current().StopOwnedBy(*this); }

}  // namespace dt
