// Collects the trace lines of a test, parsed, of the kinds asked for.
#pragma once

#include "platform/core/Trace.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace dt::test {

class TraceLines {
public:
    TraceLines() {
        Trace::SetSink([this](std::string_view line) { lines_.push_back(nlohmann::json::parse(line)); });
    }
    ~TraceLines() { Trace::SetSink(nullptr); }

    std::vector<nlohmann::json> Of(const std::string& ev) const {
        std::vector<nlohmann::json> found;
        for (auto& l : lines_)
            if (l["ev"] == ev) found.push_back(l);
        return found;
    }
    void Clear() { lines_.clear(); }

private:
    std::vector<nlohmann::json> lines_;
};

}  // namespace dt::test
