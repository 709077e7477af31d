// Headless scripts as the runner reads them.
#include "fuzz/FuzzSupport.h"
#include "platform/input/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    dt::Script script;
    std::string error;
    script.Parse("fuzz.jsonl", dt::fuzz::Text(data, size), error);
    return 0;
}
