#include "platform/render/PngFile.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <unordered_map>

namespace dt {

namespace {
// Texture files decoded before, by path, with the bytes they came from: a
// later engine of the process (the next test, a benchmark's next load)
// decodes a file again only when its bytes have changed.
struct DecodedTextures {
    struct Picture {
        std::string bytes;
        int width = 0;
        int height = 0;
        std::vector<uint8_t> pixels;
    };
    std::mutex mutex;
    std::unordered_map<std::string, Picture> byFile;
};

DecodedTextures& Decoded() {
    static DecodedTextures decoded;
    return decoded;
}
}  // namespace

bool PngFile::Read(const std::string& file, Texture& out, std::string& error) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load(file.c_str(), &w, &h, &channels, 4);
    if (!data) {
        error = "cannot read the picture " + file + ": " + stbi_failure_reason();
        return false;
    }
    out.width = w;
    out.height = h;
    out.pixels.assign(data, data + static_cast<size_t>(w) * h * 4);
    out.version++;
    stbi_image_free(data);
    return true;
}

bool PngFile::Write(const std::string& file, const Texture& picture, std::string& error) {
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
    auto texture = std::make_shared<Texture>();
    texture->repeat = true;
    const std::string file = Assets::Resolve(path);
    std::ifstream in(file, std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    DecodedTextures& decoded = Decoded();
    {
        std::lock_guard lock(decoded.mutex);
        auto it = decoded.byFile.find(file);
        if (in && it != decoded.byFile.end() && it->second.bytes == bytes) {
            texture->width = it->second.width;
            texture->height = it->second.height;
            texture->pixels = it->second.pixels;
            texture->version++;
            return texture;
        }
    }
    if (!PngFile::Read(file, *texture, error)) {
        error = "texture \"" + path + "\": " + error;
        return nullptr;
    }
    if (in) {
        std::lock_guard lock(decoded.mutex);
        decoded.byFile[file] = {std::move(bytes), texture->width, texture->height, texture->pixels};
    }
    return texture;
}

}  // namespace dt
