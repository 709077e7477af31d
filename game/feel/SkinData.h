// One skin: how the play button and the coins look, the colour of the play
// button's text, and how the character is dressed. A skin is an asset, a JSON
// file under assets/skins/:
//
//   {"skinName": "Classic", "price": 0, "playButton": "ui/skins/ClassicPlay.png",
//    "replayButton": "builtin/Pill", "coin": "ui/skins/ClassicCoin.json",
//    "playButtonColor": "#ffffff", "preview": "ui/skins/ClassicPreview.png",
//    "helmetColor": "#ffd83a", "shirtColor": "#ff7a2f", "pickaxeColor": "#b8c4d0"}
//
// Every sprite is drawn at the size it is shown at, so that an element that
// takes it at its natural size keeps its place in the layout.
#pragma once

#include "platform/data/Assets.h"
#include "platform/math/Math.h"
#include "platform/ui/Sprite.h"

#include <memory>
#include <string>

namespace dt {

struct SkinData {
    std::string skinName;   // shown on the shop's card
    Asset<Sprite> playButton;
    Asset<Sprite> replayButton;  // kept with the skin; no element takes it yet
    Asset<Sprite> coin;
    Color playButtonColor{1, 1, 1, 1};
    Asset<Sprite> preview;  // the shop's card and the chest room's new-skin prize
    int price = 0;          // coins in the shop
    Color helmetColor{1, 1, 1, 1};
    Color shirtColor{1, 1, 1, 1};
    Color pickaxeColor{1, 1, 1, 1};

    std::string path;  // the file it came from
};

template <>
struct AssetTraits<SkinData> {
    static constexpr const char* kind = "skin";
    static std::shared_ptr<SkinData> Load(const std::string& path, std::string& error);
};

}  // namespace dt
