// Switches the full-screen panels on and off, each after a delay. It keeps no
// state: pending changes live in their own sequences, so two requests for
// one panel both take effect and hiding a panel never cancels a request.
#pragma once

#include "game/flow/Panels.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Sequence.h"

namespace dt {

class PanelManager : public Component {
public:
    Ref<GameObject> homePanel, hudPanel, levelCompletePanel, gameOverPanel, chestPanel;

    void ChangeState(Panels panel, bool state, float delay);
    Ref<GameObject> FindPanel(Panels panel) const;

    static void Reflect(Fields<PanelManager>& f);

private:
    Sequence _ChangeState(Ref<GameObject> panel, bool state, float delay);
};

}  // namespace dt
