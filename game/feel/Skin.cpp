/*
 * Restyles one Image or Text from the selected SkinData. Awake subscribes to the manager's
 * OnChange event, Start applies the look once, and each later event runs the same OnChange method,
 * which branches on uiType. OnDestroy ends the subscription.
 */
#include "game/feel/Skin.h"

#include "game/feel/SkinManager.h"
#include "platform/data/Registry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace dt {

namespace {
// Null both when no manager is live and when the stored index names no skin; callers then leave
// the element as it is.
const SkinData* Selected() {
    SkinManager* manager = SkinManager::Instance();
    return manager ? manager->SelectedSkin() : nullptr;
}
}  // namespace

void Skin::Reflect(Fields<Skin>& f) {
    f.Field("uiType", &Skin::uiType).Field("spriteType", &Skin::spriteType).Field("colorType", &Skin::colorType);
}

void Skin::Awake() { SkinManager::OnChange.Add<&Skin::OnChange>(this); }

// The manager may have raised its event before this element subscribed, so the current look is
// fetched here.
void Skin::Start() { OnChange(); }

void Skin::OnDestroy() { SkinManager::OnChange.Remove<&Skin::OnChange>(this); }

void Skin::OnChange() {
    if (uiType == UIType::Text)
        ChangeTextColor();
    else if (uiType == UIType::Sprite)
        ChangeSprite();
}

void Skin::ChangeSprite() {
    const SkinData* skin = Selected();
    Image* image = GetComponent<Image>();
    if (!skin || !image) return;
    if (spriteType == SpriteType::PlayButton)
        image->sprite = skin->playButton;
    else if (spriteType == SpriteType::Coin)
        image->sprite = skin->coin;
    image->SetNativeSize();
}

void Skin::ChangeTextColor() {
    const SkinData* skin = Selected();
    Text* text = GetComponent<Text>();
    if (!skin || !text) return;
    if (colorType == ColorType::PlayButton) text->color = skin->playButtonColor;
}

DT_COMPONENT(Skin);

}  // namespace dt
