/*
 * Keeps GL copies of meshes and textures in two slot tables and finds them again through the id
 * written into each object. A Get that recognises the id uploads again only if the version
 * differs; otherwise it takes a slot, records the owner and uploads. FreeReleased puts the slots
 * of released objects on the free list but keeps their GL names for the next taker. The GL calls,
 * the destructor's included, need the context that owns these names to be current.
 */
#include "platform/render/gl/GpuCache.h"

#include "platform/render/gl/ShaderSources.h"

#include <algorithm>

namespace dt {

namespace {
uint32_t g_generations = 0;

// Prefers the slot freed last over growing the table. A reused slot still carries its former GL
// names, which is why callers generate names only when there are none. Growing may move the slots,
// so a MeshBuffers reference from an earlier Get can dangle after a new mesh is added.
template <class Table, class Make>
uint32_t TakeSlot(Table& t, Make make) {
    if (!t.free.empty()) {
        uint32_t i = t.free.back();
        t.free.pop_back();
        return i;
    }
    t.slots.push_back(make());
    return static_cast<uint32_t>(t.slots.size() - 1);
}

// The next mipmap level of an RGBA picture, sized as GL sizes it (halved,
// rounded down, at least 1): each texel the average of the 2 x 2 it covers
// (an odd last row or column is left out, as a box filter does).
void Halve(const uint8_t* from, int w, int h, std::vector<uint8_t>& to, int& toW, int& toH) {
    toW = std::max(1, w / 2);
    toH = std::max(1, h / 2);
    to.resize(static_cast<size_t>(toW) * toH * 4);
    for (int y = 0; y < toH; ++y) {
        // The clamps matter when a side is already 1: both rows are then row 0, and each texel
        // simply counts twice. A height of 5 gives 2 rows, made from rows 0 and 1 and rows 2 and
        // 3; row 4 is unused.
        const uint8_t* row0 = from + static_cast<size_t>(std::min(2 * y, h - 1)) * w * 4;
        const uint8_t* row1 = from + static_cast<size_t>(std::min(2 * y + 1, h - 1)) * w * 4;
        uint8_t* out = &to[static_cast<size_t>(y) * toW * 4];
        for (int x = 0; x < toW; ++x) {
            const int x0 = std::min(2 * x, w - 1) * 4, x1 = std::min(2 * x + 1, w - 1) * 4;
            // Adding 2 before dividing by 4 rounds to nearest: texels 1, 1, 1, 0 give 5 / 4 = 1,
            // where plain division would give 0 and darken each level a little more.
            for (int c = 0; c < 4; ++c)
                out[x * 4 + c] = static_cast<uint8_t>((row0[x0 + c] + row0[x1 + c] + row1[x0 + c] + row1[x1 + c] + 2) / 4);
        }
    }
}
}  // namespace

// Generations run from 1 to 4095 to fit the 12 bits above the slot number, and repeat after that.
// None is 0, so an id of 0 belongs to no cache.
GpuCache::GpuCache() : generation_(g_generations++ % 0xfff + 1) {}

GpuCache::~GpuCache() {
    for (MeshBuffers& b : meshes_.slots) {
        if (!b.vertexArray) continue;
        glDeleteVertexArrays(1, &b.vertexArray);
        glDeleteBuffers(1, &b.vertices);
        glDeleteBuffers(1, &b.indices);
    }
    for (TextureSlot& t : textures_.slots)
        if (t.id) glDeleteTextures(1, &t.id);
}

// With generation 3, index 4 is stored as 0x300005; this gives back 5, and callers subtract 1 to
// reach the slot.
uint32_t GpuCache::Slot(uint32_t gpuId) const { return (gpuId >> 20) == generation_ ? (gpuId & 0xfffff) : 0; }

const GpuCache::MeshBuffers& GpuCache::Get(const Mesh& mesh) {
    uint32_t slot = Slot(mesh.gpuId);
    // The id alone proves too little, since its slot may have passed to another object. The owner
    // must be this very mesh, or it gets a slot of its own.
    if (slot && slot <= meshes_.slots.size() && meshes_.slots[slot - 1].owner == &mesh) {
        MeshBuffers& b = meshes_.slots[slot - 1];
        if (mesh.gpuVersion != mesh.version) Upload(mesh, b);
        return b;
    }
    uint32_t index = TakeSlot(meshes_, [] { return MeshBuffers{}; });
    MeshBuffers& b = meshes_.slots[index];
    if (!b.vertexArray) {
        glGenVertexArrays(1, &b.vertexArray);
        glGenBuffers(1, &b.vertices);
        glGenBuffers(1, &b.indices);
    }
    b.owner = &mesh;
    mesh.gpuId = MakeId(index);
    Upload(mesh, b);
    return b;
}

void GpuCache::Upload(const Mesh& mesh, MeshBuffers& b) {
    // Interleaved: position, normal, uv.
    size_t n = mesh.positions.size();
    // Eight floats a vertex: three for position, three for normal, two for uv. The vector is a
    // member so that its memory is reused between uploads.
    staging_.resize(n * 8);
    for (size_t i = 0; i < n; ++i) {
        float* v = &staging_[i * 8];
        Vec3 p = mesh.positions[i];
        // Normals and uvs may be shorter than positions; the vertices left over get an upward
        // normal and uv 0, so the layout stays the same for every mesh.
        Vec3 nr = i < mesh.normals.size() ? mesh.normals[i] : Vec3(0, 1, 0);
        Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0);
        v[0] = p.x, v[1] = p.y, v[2] = p.z, v[3] = nr.x, v[4] = nr.y, v[5] = nr.z, v[6] = uv.x, v[7] = uv.y;
    }
    // The vertex array is bound first because it records the index buffer binding and the
    // attribute pointers set below. It is unbound at the end so that later index buffer bindings
    // don't alter it.
    glBindVertexArray(b.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, b.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(staging_.size() * sizeof(float)), staging_.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(ShaderSources::Position);
    glVertexAttribPointer(ShaderSources::Position, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(ShaderSources::Normal);
    glVertexAttribPointer(ShaderSources::Normal, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(ShaderSources::Uv);
    glVertexAttribPointer(ShaderSources::Uv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    mesh.gpuVersion = mesh.version;
}

GLuint GpuCache::Get(const Texture& texture) {
    uint32_t slot = Slot(texture.gpuId);
    if (slot && slot <= textures_.slots.size() && textures_.slots[slot - 1].owner == &texture) {
        TextureSlot& t = textures_.slots[slot - 1];
        if (texture.gpuVersion != texture.version) Upload(texture, t.id);
        return t.id;
    }
    uint32_t index = TakeSlot(textures_, [] { return TextureSlot{}; });
    TextureSlot& t = textures_.slots[index];
    if (!t.id) glGenTextures(1, &t.id);
    t.owner = &texture;
    texture.gpuId = MakeId(index);
    Upload(texture, t.id);
    return t.id;
}

void GpuCache::Upload(const Texture& texture, GLuint id) {
    glBindTexture(GL_TEXTURE_2D, id);
    // A texture with no size or too few pixels becomes a single white texel, so GL never reads
    // past the end of the vector.
    bool valid = texture.width > 0 && texture.height > 0 &&
                 texture.pixels.size() >= static_cast<size_t>(texture.width) * texture.height * 4;
    static const uint8_t white[4] = {255, 255, 255, 255};
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, valid ? texture.width : 1, valid ? texture.height : 1, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, valid ? texture.pixels.data() : white);
    GLint wrap = texture.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (texture.filterLinear) {
        if (valid) UploadMipmaps(texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, blendMipLevels ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    texture.gpuVersion = texture.version;
}

// The levels are averaged here rather than by glGenerateMipmap: a software
// rasteriser builds code for that on first use and again for other sizes,
// which cost the first frame with sprites some 150 ms.
void GpuCache::UploadMipmaps(const Texture& texture) {
    const uint8_t* from = texture.pixels.data();
    int w = texture.width, h = texture.height;
    // The two buffers take turns, so Halve never writes to the one it reads. An 8 x 2 picture
    // gives levels of 4 x 1, 2 x 1 and 1 x 1; the loop runs until both sides are 1.
    for (int level = 1, made = 0; w > 1 || h > 1; ++level, made ^= 1) {
        int nextW = 0, nextH = 0;
        Halve(from, w, h, levels_[made], nextW, nextH);
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, nextW, nextH, 0, GL_RGBA, GL_UNSIGNED_BYTE, levels_[made].data());
        from = levels_[made].data();
        w = nextW;
        h = nextH;
    }
}

void GpuCache::FreeReleased() {
    GpuRelease::Take(releasedMeshes_, releasedTextures_);
    for (const GpuRelease::Entry& e : releasedMeshes_) {
        uint32_t slot = Slot(e.gpuId);
        // The owner is only compared, never followed, as the object is gone. The check also keeps
        // a stale entry from freeing a slot that now belongs to another, and a slot from entering
        // the free list twice.
        if (!slot || slot > meshes_.slots.size() || meshes_.slots[slot - 1].owner != e.owner) continue;
        meshes_.slots[slot - 1].owner = nullptr;  // buffers stay for the next mesh in this slot
        meshes_.free.push_back(slot - 1);
    }
    for (const GpuRelease::Entry& e : releasedTextures_) {
        uint32_t slot = Slot(e.gpuId);
        if (!slot || slot > textures_.slots.size() || textures_.slots[slot - 1].owner != e.owner) continue;
        textures_.slots[slot - 1].owner = nullptr;
        textures_.free.push_back(slot - 1);
    }
}

}  // namespace dt
