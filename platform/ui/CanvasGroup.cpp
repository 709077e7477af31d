/*
 * Binds the group's three settings to their names in scene data and adds no behaviour of its own.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/data/Registry.h"

namespace dt {

void CanvasGroup::Reflect(Fields<CanvasGroup>& f) {
    f.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}
DT_COMPONENT(CanvasGroup);

}  // namespace dt
