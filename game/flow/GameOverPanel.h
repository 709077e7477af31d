// The screen of a lost level: the message at once, the replay button a
// second later; replay plays the same level again.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/data/Reflect.h"

namespace dt {

class GameOverPanel : public Component {
public:
    Ref<GameObject> tryAgainText;
    Ref<GameObject> replayButton;

    void OnEnable() override;
    void Replay();

    static void Reflect(Fields<GameOverPanel>& f);
};

}  // namespace dt
