// The loading scene's behaviour: it reads the scene that follows its own in
// the app's scene list (the play scene) in the background, fills the bar with
// the engine's progress, and lets the play scene take over as soon as it is
// read. There is no minimum time and no fade. A load that cannot start, or a
// scene that turns out unreadable, puts a message on the screen in place of
// the bar; the log names the file and the reason.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Sequence.h"
#include "platform/data/Reflect.h"

#include <memory>

namespace dt {

class AsyncSceneLoad;
class CanvasGroup;
class Image;

class LoadingScreen : public Component {
public:
    // The engine reads a scene up to this progress and holds there until
    // the switch is allowed: the bar is full exactly there.
    static constexpr float kReadProgress = 0.9f;

    Ref<CanvasGroup> canvasGroup;    // the bar and its label, hidden when the load fails
    Ref<Image> loadingSlider;        // the bar
    Ref<GameObject> failureMessage;  // shown when the load fails

    // The background load, once started; null before and when it could not start.
    const AsyncSceneLoad* load() const { return load_.get(); }

    void Start() override;

    static void Reflect(Fields<LoadingScreen>& f);
    void Validate(DataProblems& problems) const;

private:
    Sequence StartLoad();
    void ShowFailure();

    std::shared_ptr<AsyncSceneLoad> load_;
};

}  // namespace dt
