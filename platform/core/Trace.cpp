#include "platform/core/Trace.h"

#include "platform/core/Time.h"

#include <cmath>
#include <cstdio>

namespace dt {

namespace {
Trace::Sink& CurrentSink() {
    static Trace::Sink sink;
    return sink;
}
}  // namespace

bool Trace::Enabled() { return static_cast<bool>(CurrentSink()); }
void Trace::SetSink(Sink sink) { CurrentSink() = std::move(sink); }
Trace::Line Trace::Event(std::string_view ev) { return Line(ev); }

void Trace::AppendEscaped(std::string& out, std::string_view text) {
    out += '"';
    for (char ch : text) {
        unsigned char c = static_cast<unsigned char>(ch);
        switch (ch) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
}

Trace::Line::Line(std::string_view ev) : live_(Trace::Enabled()) {
    if (!live_) return;
    char buf[64];
    std::snprintf(buf, sizeof buf, "{\"t\":%.3f,\"f\":%llu,\"ev\":", Time::time(),
                  static_cast<unsigned long long>(Time::frameCount()));
    text_ = buf;
    AppendEscaped(text_, ev);
}

void Trace::Line::Key(std::string_view key) {
    text_ += ',';
    AppendEscaped(text_, key);
    text_ += ':';
}

Trace::Line& Trace::Line::Str(std::string_view key, std::string_view value) {
    if (!live_) return *this;
    Key(key);
    AppendEscaped(text_, value);
    return *this;
}

Trace::Line& Trace::Line::Int(std::string_view key, int64_t value) {
    if (!live_) return *this;
    Key(key);
    text_ += std::to_string(value);
    return *this;
}

Trace::Line& Trace::Line::Num(std::string_view key, double value) {
    if (!live_) return *this;
    Key(key);
    if (!std::isfinite(value)) {
        text_ += "null";
        return *this;
    }
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.3f", value);
    text_ += buf;
    return *this;
}

Trace::Line& Trace::Line::Bool(std::string_view key, bool value) {
    if (!live_) return *this;
    Key(key);
    text_ += value ? "true" : "false";
    return *this;
}

void Trace::Line::Emit() {
    if (!live_) return;
    text_ += '}';
    if (auto& sink = CurrentSink()) sink(text_);
    live_ = false;
}

}  // namespace dt
