/*
 * Turns a panel's enum value into its object and hands that to a sequence, which waits and then
 * switches it.
 */
#include "game/flow/PanelManager.h"

#include "platform/data/Registry.h"

namespace dt {

void PanelManager::Reflect(Fields<PanelManager>& f) {
    f.Field("homePanel", &PanelManager::homePanel)
        .Field("hudPanel", &PanelManager::hudPanel)
        .Field("levelCompletePanel", &PanelManager::levelCompletePanel)
        .Field("gameOverPanel", &PanelManager::gameOverPanel)
        .Field("chestPanel", &PanelManager::chestPanel);
}

// The panel is looked up now, not after the delay, and the caller goes on without waiting.
void PanelManager::ChangeState(Panels panel, bool state, float delay) { _ChangeState(FindPanel(panel), state, delay); }

Ref<GameObject> PanelManager::FindPanel(Panels panel) const {
    switch (panel) {
        case Panels::HomePanel: return homePanel;
        case Panels::HUDPanel: return hudPanel;
        case Panels::LevelCompletePanel: return levelCompletePanel;
        case Panels::GameOverPanel: return gameOverPanel;
        case Panels::ChestPanel: return chestPanel;
    }
    // Reached only by a value outside the enum; the null makes the request do nothing.
    return nullptr;
}

Sequence PanelManager::_ChangeState(Ref<GameObject> panel, bool state, float delay) {
    co_await Wait(delay);  // a delay of 0 still lands on the next frame
    // Tested after the wait, because the object may be gone by then.
    if (panel) panel->SetActive(state);
}

DT_COMPONENT(PanelManager);

}  // namespace dt
