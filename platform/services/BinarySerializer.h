// Writes a value tree (numbers, text, lists, maps) to a data file in a
// compact binary form (CBOR) and reads it back. Bad content comes back as a
// description naming the file, never as an exception.
#pragma once

#include "platform/services/DataFile.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace dt {

class BinarySerializer {
public:
    bool Serialize(DataFile& file, const nlohmann::json& value, std::string& error);
    bool Deserialize(DataFile& file, nlohmann::json& value, std::string& error);

private:
    std::vector<uint8_t> bytes_;  // kept between calls, so a serializer reused for many files allocates once
};

}  // namespace dt
