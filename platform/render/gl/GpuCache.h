// GPU copies of meshes and textures, made on first use and again when their
// version changes. A Mesh or Texture keeps its slot in gpuId, tagged with
// this cache's generation, so a cache made later (a new context) never takes
// an old id for its own.
#pragma once

#include "platform/render/GpuRelease.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"
#include "platform/render/gl/Gl.h"

#include <vector>

namespace dt {

class GpuCache {
public:
    struct MeshBuffers {
        GLuint vertexArray = 0, vertices = 0, indices = 0;
        const void* owner = nullptr;
    };

    GpuCache();
    ~GpuCache();
    GpuCache(const GpuCache&) = delete;
    GpuCache& operator=(const GpuCache&) = delete;

    // The buffers of mesh, uploaded if needed; their vertex array has the
    // mesh's attributes set (position, normal, uv).
    const MeshBuffers& Get(const Mesh& mesh);
    GLuint Get(const Texture& texture);
    // Frees what belonged to meshes and textures that died.
    void FreeReleased();

    // Filtered textures blend the two nearest mipmap levels. A software
    // rasteriser pays for every fetch, and blending levels doubles them, so
    // there it takes the nearest level alone (set before the first upload).
    bool blendMipLevels = true;

private:
    template <class Slot>
    struct Table {
        std::vector<Slot> slots;
        std::vector<uint32_t> free;
    };
    struct TextureSlot {
        GLuint id = 0;
        const void* owner = nullptr;
    };
    uint32_t Slot(uint32_t gpuId) const;  // index + 1, or 0 when not this cache's
    uint32_t MakeId(uint32_t index) const { return (generation_ << 20) | (index + 1); }
    void Upload(const Mesh& mesh, MeshBuffers& b);
    void Upload(const Texture& texture, GLuint id);
    void UploadMipmaps(const Texture& texture);

    uint32_t generation_;
    Table<MeshBuffers> meshes_;
    Table<TextureSlot> textures_;
    std::vector<GpuRelease::Entry> releasedMeshes_, releasedTextures_;
    std::vector<float> staging_;
    std::vector<uint8_t> levels_[2];  // the mipmap level made last and the one made from it
};

}  // namespace dt
