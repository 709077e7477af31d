// Meshes and textures that die while the GL backend still holds buffers for
// them leave their ids here; the backend frees them before its next frame.
// Safe from any thread (fracture pieces may die on a worker).
#pragma once

#include <cstdint>
#include <vector>

namespace dt {

class GpuRelease {
public:
    struct Entry {
        uint32_t gpuId;
        const void* owner;
    };
    static void Mesh(uint32_t gpuId, const void* owner);
    static void Texture(uint32_t gpuId, const void* owner);
    // Moves what was released into the lists (which are cleared first).
    static void Take(std::vector<Entry>& meshes, std::vector<Entry>& textures);
};

}  // namespace dt
