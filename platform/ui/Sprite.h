// A picture for images: a texture (or part of one), its natural size and the
// borders that stay unstretched when it is drawn sliced.
//
// Sprite fields in scene data name one of:
//   "ui/sprites/Chest.png"     a PNG file under assets/
//   "ui/sprites/Button.json"   a description: {"file": "ui/sprites/Panel.png", "border": [l, b, r, t],
//                              "pixelsPerUnit": 1, "filter": "linear" | "point"}
//                              or a drawn shape: {"shape": "RoundedRect", "size": [w, h], "radius": r,
//                              "thickness": t, "color": colour}
//   "builtin/Coin"             a drawn shape at its default size (see ShapeNames())
// Drawn shapes need no art: RoundedRect, Pill, Circle, Ring, Coin, Play,
// Replay, Key, Hand, Arrow, Dino. Most are white, to be coloured by the
// image; Coin is gold; Hand has a dark rim and Dino a dark eye.
#pragma once

#include "platform/data/Assets.h"
#include "platform/math/Math.h"
#include "platform/render/Texture.h"

#include <memory>
#include <string>

namespace dt {

struct ShapeSpec {
    std::string shape;   // one of ShapeNames()
    int width = 128;
    int height = 128;
    float radius = -1;     // corner radius of RoundedRect; below 0: a default for the shape
    float thickness = -1;  // line width of Ring and Replay; below 0: a default
    Color color;           // white except for Coin
    bool operator==(const ShapeSpec&) const = default;
};

struct Sprite {
    std::shared_ptr<Texture> texture;
    // Texture coordinates of the sprite's lower left and upper right corners.
    Vec2 uvLowerLeft{0.0f, 1.0f};
    Vec2 uvUpperRight{1.0f, 0.0f};
    Vec2 size{0.0f};    // natural size in canvas units
    Vec4 border{0.0f};  // left, bottom, right, top, in canvas units

    // A whole RGBA picture (rows from the top), one canvas unit per pixel per pixelsPerUnit.
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit = 1.0f);
    // Draws a shape; null with an error for an unknown shape.
    static std::shared_ptr<Sprite> FromShape(const ShapeSpec& spec, std::string& error);
    static const char* ShapeNames();  // "RoundedRect Pill Circle …"
};

template <>
struct AssetTraits<Sprite> {
    static constexpr const char* kind = "sprite";
    static std::shared_ptr<Sprite> Load(const std::string& path, std::string& error);
};

}  // namespace dt
