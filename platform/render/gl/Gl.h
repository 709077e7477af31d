// The GL entry points. Desktop builds call OpenGL 3.3 core through the
// system's libOpenGL (no loader needed); the web build (WebGL 2) and phones
// use the GLES 3.0 header instead. The code keeps to what both have.
#pragma once

#if defined(__EMSCRIPTEN__) || defined(DT_GLES)
#include <GLES3/gl3.h>
#else
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#endif

namespace dt {

// Which GL the context speaks: it picks the shaders' version line.
enum class GlApi { Desktop33, Es30 };

// Whether the current context draws in software (llvmpipe, softpipe,
// SwiftShader), where every pixel is paid for on the CPU.
bool IsSoftwareRasteriser();

}  // namespace dt
