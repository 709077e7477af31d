// Mesh files, JSON or OBJ: the first byte picks the reader.
#include "fuzz/FuzzSupport.h"
#include "platform/render/MeshFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::string text = dt::fuzz::Text(data + 1, size - 1), error;
    if (data[0] & 1)
        dt::MeshFile::ParseObj("fuzz.obj", text, error);
    else
        dt::MeshFile::ParseJson("fuzz.json", text, error);
    return 0;
}
