// prefs.json as the preference store reads it at start.
#include "fuzz/FuzzSupport.h"
#include "platform/core/Log.h"
#include "platform/services/PreferenceStore.h"

#include <fstream>

// Writes the input bytes unchanged to the preference file, then builds a store on that folder. The
// stream is a temporary, so the file is closed before the store exists.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    dt::Log::SetConsoleEnabled(false);
    const std::string& folder = dt::fuzz::EmptyDataFolder();
    std::ofstream(folder + "/" + dt::PreferenceStore::kFileName, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    dt::PreferenceStore store(folder);
    store.GetCount("Level", 1);
    store.GetInt("Coin");
    return 0;
}
