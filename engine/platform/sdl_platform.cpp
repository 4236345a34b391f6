/*
 * Opens the window and, on each Poll, empties SDL's event queue into the pointer and keyboard
 * collectors, whose state at the end becomes the frame's input. The window metrics are shared by
 * both directions: they convert event positions to pixels and supply the engine's screen size.
 * Quit, focus and hidden states last across polls, while the focus-lost and resized flags describe
 * one poll only.
 */
#include "engine/platform/sdl_platform.h"

#include <SDL.h>

#include "engine/platform/sdl_keys.h"

namespace sg {

// The sizes are read at once so that ApplyScreen has real values before the first Poll.
SdlPlatform::SdlPlatform(const SdlWindowOptions& options) : win(std::make_unique<SdlWindow>(options)) {
    UpdateMetrics();
}

void SdlPlatform::UpdateMetrics() {
    win->WindowSize(metrics.windowWidth, metrics.windowHeight);
    win->PixelSize(metrics.pixelWidth, metrics.pixelHeight);
}

void SdlPlatform::ApplyScreen(Engine& engine) const {
    engine.screenWidth = metrics.pixelWidth;
    engine.screenHeight = metrics.pixelHeight;
}

void SdlPlatform::Poll(Engine& engine, float, PointerFrame& out) {
    using Device = PrimaryPointer::Device;
    // Has to precede the events: it delivers a release held back from the last frame and notes
    // whether the pointer was already down, which Up uses to spot a quick tap.
    pointer.BeginFrame();
    keyboard.BeginFrame();
    focusLost = false;
    resized = false;
    const int oldWidth = metrics.pixelWidth, oldHeight = metrics.pixelHeight;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                quit = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_RESIZED)
                    UpdateMetrics();
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    // Goes through Up, so a press from this same poll is still reported down and
                    // lifts next frame. The button's own release, arriving later, no longer owns
                    // the pointer and is ignored.
                    pointer.Cancel();
                    keyboard.Cancel();
                    focused = false;
                    focusLost = true;
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    focused = true;
                } else if (e.window.event == SDL_WINDOWEVENT_HIDDEN ||
                           e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    pointer.Cancel();
                    keyboard.Cancel();
                    hidden = true;
                } else if (e.window.event == SDL_WINDOWEVENT_SHOWN ||
                           e.window.event == SDL_WINDOWEVENT_RESTORED) {
                    hidden = false;
                } else if (e.window.event == SDL_WINDOWEVENT_CLOSE)
                    quit = true;
                break;
            case SDL_KEYDOWN:
                // SDL repeats key-down events while a key is held; dropping them keeps a key
                // lifted by Cancel from being pressed again by its repeats.
                if (!e.key.repeat) keyboard.Down(KeyFromSdlScancode(e.key.keysym.scancode));
                break;
            case SDL_KEYUP:
                keyboard.Up(KeyFromSdlScancode(e.key.keysym.scancode));
                break;
            case SDL_MOUSEBUTTONDOWN:
                // SDL also reports touches as mouse events under this id. Those are skipped
                // because the finger events below already carry the same touch.
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    pointer.Down(Device::Mouse, 0,
                                 MouseToPixels(float(e.button.x), float(e.button.y), metrics));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    pointer.Up(Device::Mouse, 0,
                               MouseToPixels(float(e.button.x), float(e.button.y), metrics));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    pointer.Move(Device::Mouse, 0,
                                 MouseToPixels(float(e.motion.x), float(e.motion.y), metrics));
                break;
            case SDL_FINGERDOWN:
                // SDL gives finger positions as fractions of the window rather than in its units,
                // hence a separate conversion from the mouse's.
                pointer.Down(Device::Touch, e.tfinger.fingerId,
                             FingerToPixels(e.tfinger.x, e.tfinger.y, metrics));
                break;
            case SDL_FINGERMOTION:
                pointer.Move(Device::Touch, e.tfinger.fingerId,
                             FingerToPixels(e.tfinger.x, e.tfinger.y, metrics));
                break;
            case SDL_FINGERUP:
                pointer.Up(Device::Touch, e.tfinger.fingerId,
                           FingerToPixels(e.tfinger.x, e.tfinger.y, metrics));
                break;
            default:
                break;
        }
    }
    pointer.EndFrame(out);
    keyboard.EndFrame(out);
    // Compares the sizes before and after the whole queue, so a size that changed and changed back
    // within one poll does not count as resized.
    resized = metrics.pixelWidth != oldWidth || metrics.pixelHeight != oldHeight;
    ApplyScreen(engine);
}

}  // namespace sg
