// Scene, template and level files through the loader and the validator.
#include "fuzz/FuzzSupport.h"
#include "platform/data/SceneLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    dt::fuzz::StartEngine();
    dt::SceneLoader::ValidateText("fuzz.json", dt::fuzz::Text(data, size));
    return 0;
}
