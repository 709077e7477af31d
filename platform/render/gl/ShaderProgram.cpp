/*
 * Turns a pair of GLSL bodies into a linked GL program. Build puts the version header and the
 * defines before both bodies, compiles each through Compile, then links them. A failure at any
 * step frees the GL objects made so far and leaves a log naming the stage. The calls go straight
 * to GL, so a context must be current, in the destructor too.
 */
#include "platform/render/gl/ShaderProgram.h"

#include <vector>

namespace dt {

namespace {
GLuint Compile(GLenum stage, const std::string& source, std::string& log) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0, length = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one zeroed char, so that an empty log still reads as a terminated string.
        std::vector<char> info(static_cast<size_t>(std::max(length, 1)));
        glGetShaderInfoLog(shader, length, nullptr, info.data());
        log = info.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
}  // namespace

ShaderProgram::~ShaderProgram() {
    if (program_) glDeleteProgram(program_);
}

std::string ShaderProgram::VersionHeader(GlApi api) {
    // GLSL wants the version line before all else, so the defines can only follow this header. ES
    // has no default precision for sampler2DShadow, so the scene shader needs it stated.
    std::string header = api == GlApi::Es30 ? "#version 300 es\n" : "#version 330 core\n";
    return header + "precision highp float;\nprecision highp int;\nprecision highp sampler2D;\n"
                    "precision highp sampler2DShadow;\n";
}

bool ShaderProgram::Build(GlApi api, const char* name, const char* vertex, const char* fragment, std::string& error,
                          const std::string& defines) {
    std::string header = VersionHeader(api) + defines, log;
    GLuint vs = Compile(GL_VERTEX_SHADER, header + vertex, log);
    if (!vs) {
        error = std::string(name) + " vertex shader: " + log;
        return false;
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, header + fragment, log);
    if (!fs) {
        glDeleteShader(vs);
        error = std::string(name) + " fragment shader: " + log;
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Attached shaders are only marked here; GL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> text(static_cast<size_t>(std::max(length, 1)));
        glGetProgramInfoLog(program_, length, nullptr, text.data());
        error = std::string(name) + " link: " + text.data();
        glDeleteProgram(program_);
        // Keeps the destructor from deleting the same name again.
        program_ = 0;
        return false;
    }
    return true;
}

}  // namespace dt
