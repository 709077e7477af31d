// Parses JSON that came from a file: never throws, refuses numbers too large
// for a double and nesting deeper than any real file has, and says where the
// first fault is as a JSON path ("/objects/2/position/0").
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace dt {

struct JsonFault {
    std::string path;  // JSON pointer of the value being read, "" for the top
    std::string message;
};

// Deep enough for the deepest scene (its children limit), shallow enough that
// the code walking the values keeps its stack.
inline constexpr int kMaxJsonDepth = 1024;

bool ParseJsonText(std::string_view text, nlohmann::json& out, JsonFault& fault, int maxDepth = kMaxJsonDepth);

// Whether v is a whole number that an int holds: an unsigned value past the
// largest signed one is not (read as signed, 2^64 - 1 would be -1).
bool FitsInt(const nlohmann::json& v);

}  // namespace dt
