// The engine log: information and error lines, sent to every sink.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace dt {

enum class LogLevel { Info, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // The standard-error sink that is there from the start.
    static void SetConsoleEnabled(bool on);
    static const char* LevelName(LogLevel level);
};

}  // namespace dt
