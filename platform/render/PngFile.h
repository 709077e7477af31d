// PNG files to and from RGBA pictures (rows from the top), through stb.
#pragma once

#include "platform/render/Texture.h"

#include <string>

namespace dt {

class PngFile {
public:
    // Any PNG, converted to RGBA; false with the reason when it cannot be read.
    static bool Read(const std::string& file, Texture& out, std::string& error);
    static bool Write(const std::string& file, const Texture& picture, std::string& error);
};

}  // namespace dt
