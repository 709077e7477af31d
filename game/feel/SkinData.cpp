/*
 * Turns a skin's JSON file into a SkinData and checks it before handing it out. Load collects
 * problems in the reader while it fills the fields, then tests the sprites and the price. Any
 * problem makes the result null and puts the reader's text in error.
 */
#include "game/feel/SkinData.h"

#include "platform/render/AssetReader.h"

namespace dt {

std::shared_ptr<SkinData> AssetTraits<SkinData>::Load(const std::string& path, std::string& error) {
    AssetReader in(path);
    if (!in.ok()) {
        error = in.ErrorText();
        return nullptr;
    }
    auto skin = std::make_shared<SkinData>();
    skin->path = path;
    // A new field needs its key in this list as well as a Read below, or files that use it are
    // rejected.
    in.RejectUnknown(in.root(), {"skinName", "playButton", "replayButton", "coin", "playButtonColor", "preview",
                                 "price", "helmetColor", "shirtColor", "pickaxeColor"});
    in.Read("skinName", skin->skinName);
    in.Read("playButton", skin->playButton);
    in.Read("replayButton", skin->replayButton);
    in.Read("coin", skin->coin);
    in.Read("playButtonColor", skin->playButtonColor);
    in.Read("preview", skin->preview);
    in.Read("price", skin->price);
    in.Read("helmetColor", skin->helmetColor);
    in.Read("shirtColor", skin->shirtColor);
    in.Read("pickaxeColor", skin->pickaxeColor);
    // An element that takes a missing sprite would show nothing at all.
    for (auto [key, sprite] : {std::pair{"playButton", &skin->playButton}, std::pair{"coin", &skin->coin},
                               std::pair{"preview", &skin->preview}})
        if (!*sprite && in.ok()) in.context().Error(std::string("/") + key, "needs a sprite");
    // Unlike the sprite checks, this one runs even after an earlier error. A price of 0 is valid.
    if (skin->price < 0) in.context().Error("/price", "must be 0 or more");
    if (!in.ok()) {
        error = in.ErrorText();
        return nullptr;
    }
    return skin;
}

}  // namespace dt
