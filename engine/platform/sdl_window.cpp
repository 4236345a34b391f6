/*
 * Opens an SDL window, optionally with an OpenGL context, and releases both together with the
 * subsystems it started. The constructor works in a fixed order: hints, subsystems, context
 * attributes, window, context. A failure at any of these checked steps throws with SDL's reason,
 * after undoing what was already created. The size queries and buffer swap depend on whether a
 * context exists.
 */
#include "engine/platform/sdl_window.h"

#include <SDL.h>

#include "engine/core/engine.h"

namespace sg {

namespace {
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;

[[noreturn]] void Fail(const std::string& what) {
    throw EngineError("SdlWindow: " + what + ": " + SDL_GetError());
}
}  // namespace

SdlWindow::SdlWindow(const SdlWindowOptions& options) {
    // Touches are read as touches; the mouse is not made from them (nor they from the mouse).
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(kSubsystems) != 0) Fail("the video and event subsystems did not start");

    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.openGl) {
        // SDL reads the context attributes when it creates the window and context, so they are set
        // before both.
        flags |= SDL_WINDOW_OPENGL;
#ifdef __EMSCRIPTEN__
        // a web page draws through WebGL 2, which is OpenGL ES 3.0
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    }
    window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              options.width, options.height, flags);
    if (!window) {
        // The message is copied first because the cleanup calls may replace SDL's last error.
        std::string reason = SDL_GetError();
        SDL_QuitSubSystem(kSubsystems);
        throw EngineError("SdlWindow: the window " + std::to_string(options.width) + "x" +
                          std::to_string(options.height) + " could not be created: " + reason);
    }
    if (options.openGl) {
        context = SDL_GL_CreateContext(window);
        if (!context) {
            std::string reason = SDL_GetError();
            // A constructor that throws does not run its own destructor, so the window and
            // subsystems are released by hand here.
            SDL_DestroyWindow(window);
            SDL_QuitSubSystem(kSubsystems);
            throw EngineError("SdlWindow: no OpenGL context (3.3 core, or ES 3.0 in a page): " + reason);
        }
        // The swap interval below applies to the current context, so this has to come first.
        SDL_GL_MakeCurrent(window, static_cast<SDL_GLContext>(context));
#ifndef __EMSCRIPTEN__
        // (a page's frames follow the browser's animation frames: there is no swap interval)
        SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
#endif
    }
}

SdlWindow::~SdlWindow() {
    // Tears down in reverse order of creation: the context belongs to the window, and the window
    // needs the video subsystem.
    if (context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(kSubsystems);
}

void SdlWindow::SwapBuffers() {
    if (context) SDL_GL_SwapWindow(window);
}

void SdlWindow::PixelSize(int& width, int& height) const {
    // With a context, the drawable size is what the renderer's viewport must match. Without one,
    // SDL before 2.26 has no pixel query, so the size in window units is used instead.
    if (context) {
        SDL_GL_GetDrawableSize(window, &width, &height);
        return;
    }
#if SDL_VERSION_ATLEAST(2, 26, 0)
    SDL_GetWindowSizeInPixels(window, &width, &height);
#else
    SDL_GetWindowSize(window, &width, &height);
#endif
}

void SdlWindow::WindowSize(int& width, int& height) const {
    SDL_GetWindowSize(window, &width, &height);
}

void SdlWindow::SetFullscreen(bool on) {
    // The flag changes only when SDL reports success, so isFullscreen keeps the previous mode
    // after a failed switch.
    if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen = on;
}

}  // namespace sg
