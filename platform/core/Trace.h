// The trace of a run: one JSON line for everything a player or a publisher
// could observe, stamped with time and frame. The same seed and script give
// the same trace, byte for byte.
//
//     Trace::Event("state").Str("value", "Play").Emit();
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace dt {

class Trace {
public:
    class Line {
    public:
        Line& Str(std::string_view key, std::string_view value);
        Line& Int(std::string_view key, int64_t value);
        Line& Num(std::string_view key, double value);  // three decimals
        Line& Bool(std::string_view key, bool value);
        void Emit();

    private:
        friend class Trace;
        explicit Line(std::string_view ev);
        void Key(std::string_view key);
        std::string text_;
        bool live_;
    };

    using Sink = std::function<void(std::string_view line)>;

    // A line of the given kind; does nothing unless a sink is set.
    static Line Event(std::string_view ev);
    static bool Enabled();
    static void SetSink(Sink sink);  // an empty sink switches tracing off
    static void AppendEscaped(std::string& out, std::string_view text);
};

}  // namespace dt
