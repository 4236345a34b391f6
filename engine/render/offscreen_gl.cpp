#include "engine/render/offscreen_gl.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <cstdio>

namespace sg {

namespace {
bool Fail(std::string* reason, const std::string& what) {
    if (reason) *reason = what;
    return false;
}
std::string Hex(EGLint e) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%04X", unsigned(e));
    return buf;
}
}  // namespace

std::unique_ptr<OffscreenGl> OffscreenGl::Create(std::string* reason) {
    std::unique_ptr<OffscreenGl> gl(new OffscreenGl());
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!clientExtensions ||
        std::string(clientExtensions).find("EGL_MESA_platform_surfaceless") == std::string::npos) {
        Fail(reason, "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)");
        return nullptr;
    }
    EGLDisplay d = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (d == EGL_NO_DISPLAY || !eglInitialize(d, &major, &minor)) {
        Fail(reason, "no EGL device could be opened (" + Hex(eglGetError()) + ")");
        return nullptr;
    }
    gl->display = d;
    if (!eglBindAPI(EGL_OPENGL_API)) {
        Fail(reason, "EGL offers no desktop OpenGL");
        return nullptr;
    }
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                 3,
                                 EGL_CONTEXT_MINOR_VERSION,
                                 3,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                 EGL_NONE};
    EGLContext c = eglCreateContext(d, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (c == EGL_NO_CONTEXT) {
        Fail(reason, "no OpenGL 3.3 core context (" + Hex(eglGetError()) + ")");
        return nullptr;
    }
    gl->context = c;
    if (!eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, c)) {
        Fail(reason, "the context could not be made current without a surface (" + Hex(eglGetError()) + ")");
        return nullptr;
    }
    return gl;
}

OffscreenGl::~OffscreenGl() {
    if (!display) return;
    if (context) {
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display, context);
    }
    eglTerminate(display);
}

void OffscreenGl::MakeCurrent() {
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context);
}

std::string OffscreenGl::Description() const {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return std::string(version ? version : "?") + " / " + (renderer ? renderer : "?");
}

}  // namespace sg
