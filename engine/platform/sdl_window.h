#pragma once
// The game's window on a display, through SDL2: video and events initialised for as long as the
// window lives, a resizable window and, when asked for, an OpenGL context made current on it for
// the renderer (3.3 core; ES 3.0, which is WebGL 2, in a web page), with depth and stencil
// buffers. Creating one needs a display; tests never create one.
#include <string>

struct SDL_Window;

namespace sg {

struct SdlWindowOptions {
    std::string title = "silkgrove";
    // Initial size in window units (a phone's portrait shape).
    int width = 540;
    int height = 960;
    // Creates an OpenGL 3.3 core context on the window (ES 3.0 in a web page).
    bool openGl = false;
    // Waits for the display's refresh when buffers are swapped (OpenGL only).
    bool vsync = true;
};

class SdlWindow {
public:
    // Throws EngineError with SDL's reason when there is no display or the window cannot be made.
    explicit SdlWindow(const SdlWindowOptions& options = {});
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* handle() const { return window; }
    // The OpenGL context (an SDL_GLContext), or nullptr without one.
    void* glContext() const { return context; }
    bool hasGlContext() const { return context != nullptr; }
    // Shows the frame drawn into the OpenGL context.
    void SwapBuffers();
    // The drawable area in pixels.
    void PixelSize(int& width, int& height) const;
    // The window's size in the units of its mouse events.
    void WindowSize(int& width, int& height) const;
    // Switches between a window and the whole screen (the desktop's resolution).
    void SetFullscreen(bool on);
    bool isFullscreen() const { return fullscreen; }

private:
    SDL_Window* window = nullptr;
    void* context = nullptr;
    bool fullscreen = false;
};

}  // namespace sg
