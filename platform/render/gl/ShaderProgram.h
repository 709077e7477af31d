// A compiled and linked GLSL program. Sources are written once for both GL
// 3.3 core and GLSL ES 3.00; the version line and precisions come first.
#pragma once

#include "platform/render/gl/Gl.h"

#include <string>

namespace dt {

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // False with the compiler's or linker's log, prefixed by name. defines
    // ("#define ICE\n" …) come after the version line.
    bool Build(GlApi api, const char* name, const char* vertex, const char* fragment, std::string& error,
               const std::string& defines = "");
    GLuint id() const { return program_; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }
    void Use() const { glUseProgram(program_); }

    static std::string VersionHeader(GlApi api);

private:
    GLuint program_ = 0;
};

}  // namespace dt
