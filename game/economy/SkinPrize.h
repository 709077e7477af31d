// The chest room's Best prize as a skin: it shows the first skin the player
// does not own yet, which becomes theirs when the prize is counted. When the
// player owns every skin it shows its coin look instead, and the prize pays
// coins like a Normal one.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/data/Reflect.h"

namespace dt {

class Image;

class SkinPrize : public Component {
public:
    Ref<GameObject> skinLook;  // shown with a new skin
    Ref<Image> preview;        // takes the new skin's preview
    Ref<GameObject> coinLook;  // shown when every skin is owned

    // Shows the prize: true when it offers a skin, false when it pays coins.
    bool Offer();
    // The offered skin becomes the player's; nothing when none was offered.
    void Unlock();

    static void Reflect(Fields<SkinPrize>& f);

private:
    int offered_ = -1;
};

}  // namespace dt
