#include "platform/render/PngFile.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cerrno>
#include <cstring>

namespace dt {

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
    if (!PngFile::Read(Assets::Resolve(path), *texture, error)) {
        error = "texture \"" + path + "\": " + error;
        return nullptr;
    }
    texture->repeat = true;
    return texture;
}

}  // namespace dt
