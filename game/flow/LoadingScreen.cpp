#include "game/flow/LoadingScreen.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Registry.h"
#include "platform/data/SceneManager.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace dt {

void LoadingScreen::Reflect(Fields<LoadingScreen>& f) {
    f.Field("canvasGroup", &LoadingScreen::canvasGroup)
        .Field("loadingSlider", &LoadingScreen::loadingSlider)
        .Field("failureMessage", &LoadingScreen::failureMessage);
}

void LoadingScreen::Validate(DataProblems& problems) const {
    if (!loadingSlider) problems.push_back({"loadingSlider", "the loading screen needs its bar"});
    if (!failureMessage)
        problems.push_back({"failureMessage", "the loading screen needs a message to show when the load fails"});
}

void LoadingScreen::Start() { StartLoad(); }

Sequence LoadingScreen::StartLoad() {
    SceneManager& scenes = Engine::Current().scenes();
    const auto& list = scenes.sceneList();
    const int here = scenes.activeSceneIndex();
    // Without a scene after this one the engine would have nothing to read:
    // say so at once rather than show a bar that never moves.
    if (here < 0 || here + 1 >= static_cast<int>(list.size())) {
        Log::Error("scenes.json: no scene follows \"" + scenes.activeSceneName() +
                   "\" in the list, so the loading screen has nothing to load");
        ShowFailure();
        co_return;
    }
    load_ = scenes.LoadSceneAsync(here + 1);
    load_->allowActivation = false;  // until the bar has been shown full
    while (!load_->isDone()) {
        if (load_->failed()) {  // the engine has logged the file and the reason
            ShowFailure();
            co_return;
        }
        const bool read = load_->progress() >= kReadProgress;
        if (loadingSlider) loadingSlider->fillAmount = read ? 1.0f : load_->progress() / kReadProgress;
        if (read) load_->allowActivation = true;
        co_await NextFrame();
    }
}

void LoadingScreen::ShowFailure() {
    if (canvasGroup) canvasGroup->alpha = 0.0f;
    if (failureMessage) failureMessage->SetActive(true);
}

DT_COMPONENT(LoadingScreen);

}  // namespace dt
