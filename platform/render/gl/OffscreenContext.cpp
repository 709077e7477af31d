/*
 * Creates GL contexts through EGL without a window or surface, for drawing into framebuffer
 * objects. Create picks a display, binds the wanted API, makes the context and makes it current on
 * the calling thread; a failing step returns null with a reason. The display is shared by all
 * contexts, and each object owns just its context.
 */
#include "platform/render/gl/OffscreenContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <cstring>

namespace dt {

namespace {

// eglGetError also resets the error, so this must be called right after the failing EGL call,
// before any other.
std::string EglError(const char* what) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", eglGetError());
    return std::string(what) + " failed (EGL error " + code + ")";
}

// Matches whole names between spaces, as strstr alone would also find a name that is merely the
// start of a longer one. A null list, which EGL returns when it has no client extensions, holds
// nothing.
bool HasExtension(const char* list, const char* name) {
    if (!list) return false;
    size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)); p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

// Surfaceless first (no display, no device file), then the first EGL device.
EGLDisplay OpenDisplay() {
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    // The extension string is checked as well as this pointer, because eglGetProcAddress may
    // return a non-null address for a function that isn't supported.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay && HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
    }
    auto queryDevices = reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
    if (getPlatformDisplay && queryDevices && HasExtension(clientExtensions, "EGL_EXT_platform_device")) {
        EGLDeviceEXT device;
        EGLint count = 0;
        if (queryDevices(1, &device, &count) && count > 0) {
            EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_DEVICE_EXT, device, nullptr);
            if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
        }
    }
    return EGL_NO_DISPLAY;
}

}  // namespace

std::unique_ptr<OffscreenContext> OffscreenContext::Create(GlApi api, std::string& error) {
    // A failed search is kept too: later calls report the same error without trying again.
    static EGLDisplay display = OpenDisplay();  // initialised once, kept for the process
    if (display == EGL_NO_DISPLAY) {
        error = "no EGL display without a window system (needs Mesa's EGL: libegl-mesa0, libgl1-mesa-dri)";
        return nullptr;
    }
    bool es = api == GlApi::Es30;
    // The bound API decides which kind of context eglCreateContext makes, so this has to come
    // first.
    if (!eglBindAPI(es ? EGL_OPENGL_ES_API : EGL_OPENGL_API)) {
        error = EglError("eglBindAPI");
        return nullptr;
    }
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, es ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // Finding no config is not an error yet. The list names no surface type, for which EGL assumes
    // window support, and a display without windows may offer none. Creation then goes on without
    // a config, and a driver that refuses this is reported below.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count == 0) config = nullptr;
    const EGLint desktop[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                              EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    const EGLint gles[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, es ? gles : desktop);
    if (context == EGL_NO_CONTEXT) {
        error = EglError(es ? "creating an OpenGL ES 3.0 context" : "creating an OpenGL 3.3 core context");
        return nullptr;
    }
    std::unique_ptr<OffscreenContext> c(new OffscreenContext);
    c->display_ = display;
    c->context_ = context;
    c->api_ = api;
    // The members are already set, so on failure the destructor destroys the new context. The
    // error text is taken before that happens.
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        error = EglError("eglMakeCurrent without a surface");
        return nullptr;
    }
    return c;
}

OffscreenContext::~OffscreenContext() {
    // EGL puts off destroying a context that is still current, so it is released first. Another
    // current context is left alone.
    if (eglGetCurrentContext() == context_) eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
}

void OffscreenContext::MakeCurrent() {
    // The bound API belongs to the thread, and work with another context may have changed it.
    eglBindAPI(api_ == GlApi::Es30 ? EGL_OPENGL_ES_API : EGL_OPENGL_API);
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
}

std::string OffscreenContext::Description() const {
    // glGetString answers for whichever context is current, so this one must be current for the
    // text to describe it.
    auto text = [](GLenum name) {
        const GLubyte* s = glGetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return text(GL_VERSION) + " / " + text(GL_RENDERER);
}

}  // namespace dt
