/*
 * Gathers the ids of dead meshes and textures in two lists behind one mutex, until Take hands both
 * over together.
 */
#include "platform/render/GpuRelease.h"

#include <mutex>

namespace dt {

namespace {
struct Lists {
    std::mutex mutex;
    std::vector<GpuRelease::Entry> meshes, textures;
};
Lists& Released() {
    static Lists* lists = new Lists;  // never destroyed: meshes in static caches die last
    return *lists;
}
}  // namespace

void GpuRelease::Mesh(uint32_t gpuId, const void* owner) {
    Lists& l = Released();
    std::lock_guard lock(l.mutex);
    l.meshes.push_back({gpuId, owner});
}

void GpuRelease::Texture(uint32_t gpuId, const void* owner) {
    Lists& l = Released();
    std::lock_guard lock(l.mutex);
    l.textures.push_back({gpuId, owner});
}

void GpuRelease::Take(std::vector<Entry>& meshes, std::vector<Entry>& textures) {
    Lists& l = Released();
    std::lock_guard lock(l.mutex);
    meshes.clear();
    textures.clear();
    // The caller's lists were just cleared, so the swap leaves the shared ones empty and an entry
    // is handed out once.
    meshes.swap(l.meshes);
    textures.swap(l.textures);
}

}  // namespace dt
