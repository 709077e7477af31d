/*
 * Passes the trace's lines to a file through a sink that points at this object, so the destructor
 * must take it away.
 */
#include "app/TraceFile.h"

#include "platform/core/Trace.h"

namespace dt {

bool TraceFile::Open(const std::string& path, std::string& error) {
    if (path.empty()) return true;
    // Binary mode keeps each line end a single byte on every platform.
    out_.open(path, std::ios::binary | std::ios::trunc);
    if (!out_) {
        error = "cannot write the trace to " + path;
        return false;
    }
    Trace::SetSink([this](std::string_view line) {
        out_.write(line.data(), static_cast<std::streamsize>(line.size()));
        out_.put('\n');
    });
    return true;
}

TraceFile::~TraceFile() {
    // Without an open file no sink was set here.
    if (out_.is_open()) Trace::SetSink(nullptr);
}

}  // namespace dt
