/*
 * Opening starts two timed reveals. Play asks for both panel changes with the same one-second
 * delay, which leaves this panel active long enough for its fade to be seen.
 */
#include "game/flow/HomePanel.h"

#include "game/flow/GameManager.h"
#include "game/flow/PanelManager.h"
#include "game/flow/WaitAndEnable.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/data/Registry.h"

namespace dt {

void HomePanel::Reflect(Fields<HomePanel>& f) {
    f.Field("title", &HomePanel::title).Field("button", &HomePanel::button).Op("Play", &HomePanel::Play);
}

void HomePanel::OnEnable() {
    Audio::PlayMusic("music.home", 1.5f);
    WaitAndEnable(*this, 0.4f, title);
    WaitAndEnable(*this, 0.8f, button);
}

void HomePanel::Play() {
    if (Animator* animator = GetComponent<Animator>()) animator->Play("FadeOut");
    Audio::PlayMusic("music.play", 2.0f);
    GameManager* gm = GameManager::Instance();
    gm->panelManager()->ChangeState(Panels::HomePanel, false, 1.0f);
    // Called straight after the hide request, so play begins while that second is still running.
    gm->PressPlay();
    gm->panelManager()->ChangeState(Panels::HUDPanel, true, 1.0f);
}

DT_COMPONENT(HomePanel);

}  // namespace dt
