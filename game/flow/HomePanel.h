// The start screen of every level: the title and the play button pop in one
// after the other over the calm music; play fades the panel out, brings up
// the HUD and crossfades to the livelier music.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/data/Reflect.h"

namespace dt {

class HomePanel : public Component {
public:
    Ref<GameObject> title;
    Ref<GameObject> button;

    void OnEnable() override;
    void Play();

    static void Reflect(Fields<HomePanel>& f);
};

}  // namespace dt
