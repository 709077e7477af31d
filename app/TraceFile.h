// The trace written to a file for as long as this object lives, by the
// headless runner and the window alike; with no path the trace stays off.
#pragma once

#include <fstream>
#include <string>

namespace dt {

class TraceFile {
public:
    TraceFile() = default;
    TraceFile(const TraceFile&) = delete;
    TraceFile& operator=(const TraceFile&) = delete;
    ~TraceFile();

    // False, with the reason, when the file cannot be written.
    bool Open(const std::string& path, std::string& error);

private:
    std::ofstream out_;
};

}  // namespace dt
