// A text label: UTF-8 text in the element's area, aligned, wrapped at the
// area's width (lines break at spaces and at '\n'), with an optional shadow
// or outline. Labels on objects marked "trace": true report every change of
// their text to the trace.
#pragma once

#include "platform/data/Reflect.h"
#include "platform/ui/Graphic.h"

#include <string>
#include <string_view>

namespace dt {

class Font;

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class TextEffect { None, Shadow, Outline };

class Text : public Graphic {
public:
    Asset<Font> font;  // none: the default bold rounded font
    int fontSize = 48;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    float lineSpacing = 1.0f;
    bool wrap = true;
    TextEffect effect = TextEffect::None;
    Color effectColor{0.0f, 0.0f, 0.0f, 0.5f};
    Vec2 effectDistance{3.0f, -3.0f};  // shadow offset; outline thickness on each axis

    const std::string& text() const { return text_; }
    void SetText(std::string_view text);

    static void Reflect(Fields<Text>& f);

private:
    std::string text_;
};

}  // namespace dt

DT_ENUM_VALUES(dt::TextAnchor, {"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3},
               {"MiddleCenter", 4}, {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7}, {"LowerRight", 8});
DT_ENUM_VALUES(dt::TextEffect, {"None", 0}, {"Shadow", 1}, {"Outline", 2});
