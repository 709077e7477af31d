// The in-play overlay: the stored coin total, "LEVEL n" for the level the
// player is on (preference "Level"), the level-start report, and
// the tutorial tip that the first touch of play dismisses (kept hidden in a
// level with tutorial tips of its own).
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
    Ref<GameObject> tip;  // goes at the first touch of play; back for the ride

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void UpdateCoinText();
    // The tip shows again until the next touch.
    void ShowTip();

    static void Reflect(Fields<HUDPanel>& f);

private:
    bool hideTip = false;
};

}  // namespace dt
