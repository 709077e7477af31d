// The in-play overlay: the stored coin total, "LEVEL n" for the level the
// player is on (preference "Level") and the level-start report. Its hints
// belong to the hint board beside it (HintBoard).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/data/Reflect.h"

namespace dt {

class Text;

class HUDPanel : public Component {
public:
    Ref<Text> coinText;
    Ref<Text> levelText;

    void OnEnable() override;
    void OnDisable() override;
    void UpdateCoinText();

    static void Reflect(Fields<HUDPanel>& f);
};

}  // namespace dt
