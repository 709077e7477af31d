/*
 * Writes each line to standard error, unless that is switched off, and then hands it to the sinks
 * in the order they were added. All callers share one state, created on first use.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace dt {

namespace {
struct Sinks {
    std::vector<std::pair<int, Log::Sink>> list;
    int next = 1;
    bool console = true;
};
Sinks& Get() {
    static Sinks s;
    return s;
}
}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    Sinks& s = Get();
    // The text need not end in a zero byte, so its length is passed as the precision.
    if (s.console)
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
    // A sink may add or remove sinks; walk a snapshot.
    auto snapshot = s.list;
    for (auto& [id, sink] : snapshot) sink(level, text);
}

int Log::AddSink(Sink sink) {
    Sinks& s = Get();
    s.list.emplace_back(s.next, std::move(sink));
    // Ids count up from 1 and are not reused, so removing an old id cannot hit a newer sink.
    return s.next++;
}

void Log::RemoveSink(int id) {
    auto& list = Get().list;
    std::erase_if(list, [id](auto& p) { return p.first == id; });
}

void Log::SetConsoleEnabled(bool on) { Get().console = on; }

const char* Log::LevelName(LogLevel level) { return level == LogLevel::Error ? "error" : "info"; }

}  // namespace dt
