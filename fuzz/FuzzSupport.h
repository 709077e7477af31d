// What the fuzz targets share: a quiet engine on the game's assets, and a
// scratch data folder of the run's own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace dt::fuzz {

// Made once per run: component classes registered, assets read from assets/.
void StartEngine();
// A folder of this process, emptied by each call.
const std::string& EmptyDataFolder();
inline std::string Text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

}  // namespace dt::fuzz
