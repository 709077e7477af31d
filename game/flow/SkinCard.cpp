/*
 * Holds no shop rules: the caller passes in whether the skin is owned, selected and affordable,
 * and Show only draws that. Show also stores the skin's index, which Pick later hands to the shop
 * above, so a card must be shown before it can be picked.
 */
#include "game/flow/SkinCard.h"

#include "game/feel/SkinData.h"
#include "game/flow/SkinPanel.h"
#include "platform/data/Registry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <string>

namespace dt {

void SkinCard::Reflect(Fields<SkinCard>& f) {
    f.Field("preview", &SkinCard::preview)
        .Field("nameText", &SkinCard::nameText)
        .Field("priceTag", &SkinCard::priceTag)
        .Field("priceText", &SkinCard::priceText)
        .Field("statusText", &SkinCard::statusText)
        .Field("selectedFrame", &SkinCard::selectedFrame)
        .Field("lockedTint", &SkinCard::lockedTint)
        .Field("shortPriceColor", &SkinCard::shortPriceColor)
        .Op("Pick", &SkinCard::Pick);
}

void SkinCard::Show(int skinIndex, const SkinData& skin, bool owned, bool selected, bool affordable) {
    skinIndex_ = skinIndex;
    if (preview) {
        preview->sprite = skin.preview;
        preview->color = owned ? Color{1, 1, 1, 1} : lockedTint;
    }
    if (nameText) nameText->SetText(skin.skinName);
    if (priceTag) priceTag->SetActive(!owned);
    if (priceText) {
        // The price's own colour from the data, kept for when the wallet can pay again.
        if (!priceColorKept_) priceColor_ = priceText->color;
        // From now on the text may wear shortPriceColor, and reading it again would take that for
        // the normal colour.
        priceColorKept_ = true;
        priceText->SetText(std::to_string(skin.price));
        priceText->color = affordable ? priceColor_ : shortPriceColor;
    }
    if (statusText) {
        statusText->gameObject().SetActive(owned);
        // An owned skin reads SELECTED or OWNED; for one not owned the label is hidden, whatever
        // it says.
        statusText->SetText(selected ? "SELECTED" : "OWNED");
    }
    if (selectedFrame) selectedFrame->SetActive(selected);
}

void SkinCard::Pick() {
    // A card with no SkinPanel above it ignores the tap.
    if (SkinPanel* shop = GetComponentInParent<SkinPanel>()) shop->Pick(skinIndex_);
}

DT_COMPONENT(SkinCard);

}  // namespace dt
