/*
 * Builds each trace line as JSON text and hands it to one process-wide sink. A line settles once,
 * when it is started, whether it is live: the field methods then append to its text or return at
 * once, and Emit closes the object and passes it on. Without a sink nothing is formatted. The
 * stamp is taken at the start, so a line carries the time and frame it was begun in.
 */
#include "platform/core/Trace.h"

#include "platform/core/Time.h"

#include <cmath>
#include <cstdio>

namespace dt {

namespace {
// A function-local static, so that the sink exists however early the first caller comes.
Trace::Sink& CurrentSink() {
    static Trace::Sink sink;
    return sink;
}
}  // namespace

bool Trace::Enabled() { return static_cast<bool>(CurrentSink()); }
void Trace::SetSink(Sink sink) { CurrentSink() = std::move(sink); }
Trace::Line Trace::Event(std::string_view ev) { return Line(ev); }

namespace {
// The length of the well-formed UTF-8 sequence at the start of text, or 0.
size_t Utf8Length(std::string_view text) {
    // Past the end this gives 0, which no continuation range accepts, so a sequence cut short by
    // the end of text fails without a length check.
    auto byte = [&](size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
    unsigned c = byte(0);
    size_t n;
    unsigned lo = 0x80, hi = 0xBF;  // the second byte's range
    // 0xC0 and 0xC1 could only start overlong forms of ASCII, so they fall through to the last
    // branch with stray continuation bytes.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0;  // no overlong forms
        if (c == 0xED) hi = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;  // nothing past U+10FFFF
    } else {
        return 0;
    }
    if (byte(1) < lo || byte(1) > hi) return 0;
    for (size_t i = 2; i < n; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    return n;
}
}  // namespace

// Bytes that are not UTF-8 (a broken file quoted in a message) become U+FFFD,
// so that every line stays valid JSON.
void Trace::AppendEscaped(std::string& out, std::string_view text) {
    out += '"';
    for (size_t i = 0; i < text.size(); ++i) {
        char ch = text[i];
        // char may be signed; compared as such, bytes from 0x80 up would count as below 0x20.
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
                } else if (c < 0x80) {
                    out += ch;
                } else if (size_t n = Utf8Length(text.substr(i)); n > 0) {
                    out.append(text.data() + i, n);
                    // The loop adds the last step: a three-byte sequence at 4 moves i to 6, then
                    // to 7.
                    i += n - 1;
                } else {
                    // Consumes one byte only, so reading resumes at the very next one and a good
                    // character after a bad byte survives.
                    out += "\\ufffd";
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

// The leading comma is right even for the first field, as the constructor has already written
// three. Callers check live_ first.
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
    // JSON has no form for NaN or infinity.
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
    // The sink may have been removed since the line was started; the text is then dropped.
    if (auto& sink = CurrentSink()) sink(text_);
    // Makes a second Emit, or a field added after it, do nothing.
    live_ = false;
}

}  // namespace dt
