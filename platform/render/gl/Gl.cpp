/*
 * Detects software drawing by searching the driver's renderer string for known names; a missing
 * string counts as hardware.
 */
#include "platform/render/gl/Gl.h"

#include <string>

namespace dt {

bool IsSoftwareRasteriser() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::string renderer = name ? name : "";
    for (const char* software : {"llvmpipe", "softpipe", "SwiftShader"})
        if (renderer.find(software) != std::string::npos) return true;
    return false;
}

}  // namespace dt
