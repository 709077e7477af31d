// A mesh file read and cut into pieces. The first byte picks the reader, the
// piece count and the cell shape; the rest is the file.
#include "fuzz/FuzzSupport.h"
#include "platform/fracture/MeshFracture.h"
#include "platform/render/MeshFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::string text = dt::fuzz::Text(data + 1, size - 1), error;
    auto mesh = data[0] & 1 ? dt::MeshFile::ParseObj("fuzz.obj", text, error)
                            : dt::MeshFile::ParseJson("fuzz.json", text, error);
    if (!mesh) return 0;
    dt::FractureSettings settings;
    settings.pieceCount = dt::MeshFracture::kMinPieces + (data[0] >> 2) % 15;
    settings.shape = data[0] & 2 ? dt::FractureShape::Hull : dt::FractureShape::Box;
    dt::MeshFracture::Split(mesh->positions, mesh->indices, settings, size);
    return 0;
}
