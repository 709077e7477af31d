/*
 * Defined apart from the header, which only forward-declares Collider, because the call needs the
 * full type.
 */
#include "platform/physics/Collision.h"

#include "platform/physics/Collider.h"

namespace dt {

GameObject& Collision::gameObject() const { return collider_->gameObject(); }

}  // namespace dt
