/*
 * Lists the label's fields for scene data and sets its text at run time, sending a trace event
 * when a traced object's text really changes.
 */
#include "platform/ui/Text.h"

#include "platform/core/GameObject.h"
#include "platform/core/Trace.h"
#include "platform/data/Registry.h"
#include "platform/ui/Font.h"

namespace dt {

void Text::Reflect(Fields<Text>& f) {
    f.Field("text", &Text::text_)
        .Field("color", &Text::color)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("wrap", &Text::wrap)
        .Field("effect", &Text::effect)
        .Field("effectColor", &Text::effectColor)
        .Field("effectDistance", &Text::effectDistance);
}
DT_COMPONENT(Text);

void Text::SetText(std::string_view text) {
    // An equal string returns early, so setting the same text every frame neither copies it nor
    // fills the trace.
    if (text == text_) return;
    text_.assign(text);
    if (gameObject().traced) Trace::Event("text").Str("path", gameObject().Path()).Str("value", text_).Emit();
}

}  // namespace dt
