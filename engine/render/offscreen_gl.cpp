/*
 * Opens an EGL context that has no surface and tears it down again. Create fills the object in
 * stages, first the display and then the context, so an early return lets the destructor undo just
 * the stages that were reached. The contexts share one display and a plain counter of its users,
 * so creating and destroying them must not overlap between threads. A new context is left current
 * on the calling thread.
 */
#include "engine/render/offscreen_gl.h"

#include "engine/render/gl.h"

#include <epoxy/egl.h>

#include <cstdio>

namespace sg {

namespace {
// Accepts a null `reason`, which is the default, so the failure paths need no check of their own.
bool Fail(std::string* reason, const std::string& what) {
    if (reason) *reason = what;
    return false;
}
// Every context opens the same surfaceless display, and eglTerminate ends it for all of them:
// the last context to go terminates it.
int gDisplayUsers = 0;
std::string Hex(EGLint e) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%04X", unsigned(e));
    return buf;
}
}  // namespace

std::unique_ptr<OffscreenGl> OffscreenGl::Create(Api api, std::string* reason) {
    std::unique_ptr<OffscreenGl> gl(new OffscreenGl());
    // Asked without a display, EGL lists its client extensions, or returns null where it does not
    // support such a query.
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
    // From here on the destructor owes one decrement: the display is stored and counted together,
    // so a failure below gives the use back when `gl` goes out of scope.
    gl->display = d;
    ++gDisplayUsers;
    const bool es = api == Api::Es30;
    // The bound API is state of the thread and decides what eglCreateContext makes. An earlier
    // Create may have bound the other one, so it is set each time.
    if (!eglBindAPI(es ? EGL_OPENGL_ES_API : EGL_OPENGL_API)) {
        Fail(reason, es ? "EGL offers no OpenGL ES" : "EGL offers no desktop OpenGL");
        return nullptr;
    }
    const EGLint core[] = {EGL_CONTEXT_MAJOR_VERSION,
                           3,
                           EGL_CONTEXT_MINOR_VERSION,
                           3,
                           EGL_CONTEXT_OPENGL_PROFILE_MASK,
                           EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                           EGL_NONE};
    const EGLint es30[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext c = eglCreateContext(d, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, es ? es30 : core);
    if (c == EGL_NO_CONTEXT) {
        Fail(reason, std::string(es ? "no OpenGL ES 3.0 context" : "no OpenGL 3.3 core context") + " (" +
                         Hex(eglGetError()) + ")");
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
        // EGL only marks a context for deletion while it is current, so it is released first.
        // Another context that is current stays so.
        if (eglGetCurrentContext() == context)
            eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display, context);
    }
    if (--gDisplayUsers == 0) eglTerminate(display);
}

void OffscreenGl::MakeCurrent() {
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context);
}

// glGetString answers for the context current on this thread, not for this object: call
// MakeCurrent first when several exist.
std::string OffscreenGl::Description() const {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return std::string(version ? version : "?") + " / " + (renderer ? renderer : "?");
}

}  // namespace sg
