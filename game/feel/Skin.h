// An image or a text label that follows the skin: an image takes one of the
// skin's sprites at the sprite's natural size, a label one of its colours.
// It shows the selected skin from its first frame and again on every change.
#pragma once

#include "platform/core/Component.h"
#include "platform/data/Reflect.h"

#include <cstdint>

namespace dt {

enum class UIType : int32_t { Sprite = 0, Text = 1 };
enum class SpriteType : int32_t { PlayButton = 0, Coin = 1 };
enum class ColorType : int32_t { PlayButton = 0 };

class Skin : public Component {
public:
    UIType uiType = UIType::Sprite;
    SpriteType spriteType = SpriteType::PlayButton;  // for Sprite elements
    ColorType colorType = ColorType::PlayButton;     // for Text elements

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Puts on the selected skin's look.
    void OnChange();

    static void Reflect(Fields<Skin>& f);

private:
    void ChangeSprite();
    void ChangeTextColor();
};

}  // namespace dt

DT_ENUM_VALUES(dt::UIType, {"Sprite", 0}, {"Text", 1});
DT_ENUM_VALUES(dt::SpriteType, {"PlayButton", 0}, {"Coin", 1});
DT_ENUM_VALUES(dt::ColorType, {"PlayButton", 0});
