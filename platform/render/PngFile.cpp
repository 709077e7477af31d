/*
 * Reads and writes PNG files through stb and loads texture assets, either from a picture decoded
 * earlier on a worker or straight from disk. DecodeAhead keeps the file's bytes beside the
 * picture, and Load accepts that picture only while the file still holds the same bytes; otherwise
 * it decodes again. Both ways set repeat, so a texture comes out the same whichever one served it.
 */
#include "platform/render/PngFile.h"

#include "platform/data/PreparedAssets.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace dt {

namespace {
// A picture decoded ahead, with the bytes it was decoded from.
struct DecodedAhead {
    std::string bytes;
    std::shared_ptr<Texture> texture;
};

bool ReadBytes(const std::string& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), {});
    return !in.bad();
}

// Takes over data: the pixels are copied and the stb buffer freed here, so a caller must not use
// or free it afterwards.
void Fill(Texture& out, stbi_uc* data, int w, int h) {
    out.width = w;
    out.height = h;
    // The cast comes first so that the whole product is worked out in size_t: 30000 by 30000
    // pixels need 3.6 billion bytes, more than an int holds.
    out.pixels.assign(data, data + static_cast<size_t>(w) * h * 4);
    // Makes the backend upload again if this texture was drawn before.
    out.version++;
    stbi_image_free(data);
}

bool IsPng(const std::string& name, const nlohmann::json*) {
    // The length test turns down a bare ".png" and guards the subtraction. Case counts: "a.PNG"
    // does not match.
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0;
}

// On a worker: what the texture asset would be, from the bytes read now.
std::shared_ptr<void> DecodeAhead(const std::string&, const std::string& file, const nlohmann::json*) {
    auto ahead = std::make_shared<DecodedAhead>();
    if (!ReadBytes(file, ahead->bytes)) return nullptr;
    int w = 0, h = 0, channels = 0;
    // The final 4 asks stb for RGBA whatever the file holds, which the byte count in Fill depends
    // on; channels receives the file's own number and is not used.
    stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(ahead->bytes.data()),
                                          static_cast<int>(ahead->bytes.size()), &w, &h, &channels, 4);
    if (!data) return nullptr;
    ahead->texture = std::make_shared<Texture>();
    Fill(*ahead->texture, data, w, h);
    ahead->texture->repeat = true;
    return ahead;
}

// The comma expression registers the decoder during static initialisation and gives the constant
// its value.
const bool kRegistered = (PreparedAssets::Register({AssetTraits<Texture>::kind, &IsPng, &DecodeAhead}), true);
}  // namespace

bool PngFile::Read(const std::string& file, Texture& out, std::string& error) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load(file.c_str(), &w, &h, &channels, 4);
    if (!data) {
        error = "cannot read the picture " + file + ": " + stbi_failure_reason();
        return false;
    }
    Fill(out, data, w, h);
    return true;
}

bool PngFile::Write(const std::string& file, const Texture& picture, std::string& error) {
    // stb is told only the dimensions and the row stride, so the pixel count must match them or it
    // would read past the vector: 2 by 2 needs exactly 16 bytes.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() != static_cast<size_t>(picture.width) * picture.height * 4) {
        error = "cannot write " + file + ": the picture is empty";
        return false;
    }
    if (!stbi_write_png(file.c_str(), picture.width, picture.height, 4, picture.pixels.data(), picture.width * 4)) {
        error = "cannot write " + file + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

std::shared_ptr<Texture> AssetTraits<Texture>::Load(const std::string& path, std::string& error) {
    const std::string file = Assets::Resolve(path);
    // Decoded ahead from the same bytes as the file holds now: the very picture.
    if (auto ahead = PreparedAssets::Take<DecodedAhead>(kind, path)) {
        std::string bytes;
        if (ReadBytes(file, bytes) && bytes == ahead->bytes) return ahead->texture;
    }
    auto texture = std::make_shared<Texture>();
    if (!PngFile::Read(file, *texture, error)) {
        error = "texture \"" + path + "\": " + error;
        return nullptr;
    }
    texture->repeat = true;
    return texture;
}

}  // namespace dt
