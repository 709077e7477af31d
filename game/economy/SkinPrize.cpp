/*
 * Offer looks up the first locked skin, keeps its index in offered_ and switches between the two
 * looks; Unlock later uses that index, so it has an effect only after an Offer that found a skin.
 */
#include "game/economy/SkinPrize.h"

#include "game/feel/SkinManager.h"
#include "platform/data/Registry.h"
#include "platform/ui/Image.h"

namespace dt {

void SkinPrize::Reflect(Fields<SkinPrize>& f) {
    f.Field("skinLook", &SkinPrize::skinLook).Field("preview", &SkinPrize::preview).Field("coinLook", &SkinPrize::coinLook);
}

bool SkinPrize::Offer() {
    SkinManager* skins = SkinManager::Instance();
    offered_ = skins ? skins->FirstLocked() : -1;
    // An index of 0 or more can only have come from a live manager, so skins is not null here.
    if (offered_ >= 0 && preview) preview->sprite = skins->SkinAt(offered_)->preview;
    if (skinLook) skinLook->SetActive(offered_ >= 0);
    if (coinLook) coinLook->SetActive(offered_ < 0);
    return offered_ >= 0;
}

void SkinPrize::Unlock() {
    SkinManager* skins = SkinManager::Instance();
    if (skins && offered_ >= 0) skins->Unlock(offered_);
}

DT_COMPONENT(SkinPrize);

}  // namespace dt
