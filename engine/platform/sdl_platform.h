#pragma once
// The platform with a window: SDL2's events become the primary pointer (the mouse's left button
// as a finger, or the first touch) and the keys held (by their place on the keyboard; the Android
// back key is Escape), the window's drawable size in pixels becomes the engine's screen size, and
// closing the window asks the game to quit. Losing the focus lifts the pointer and every key, as
// does the window going out of sight (minimised, or the page's tab hidden or the screen locked).
#include <memory>

#include "engine/platform/keyboard.h"
#include "engine/platform/platform.h"
#include "engine/platform/primary_pointer.h"
#include "engine/platform/sdl_pointer_mapping.h"
#include "engine/platform/sdl_window.h"

namespace sg {

class SdlPlatform : public Platform {
public:
    // Opens the window (throws EngineError without a display).
    explicit SdlPlatform(const SdlWindowOptions& options = {});

    // Handles every event that arrived since the last frame.
    void Poll(Engine& engine, float deltaTime, PointerFrame& out) override;
    bool QuitRequested() const override { return quit; }
    bool HasWindow() const override { return true; }
    void ApplyScreen(Engine& engine) const override;

    SdlWindow& window() { return *win; }
    // The window has the keyboard focus (as of the last Poll).
    bool hasFocus() const { return focused; }
    // The focus went away during the last Poll.
    bool focusLostThisFrame() const { return focusLost; }
    // The window is out of sight (minimised; in a page, the tab hidden or the phone's screen locked),
    // as of the last Poll.
    bool isHidden() const { return hidden; }
    // The drawable size changed during the last Poll.
    bool resizedThisFrame() const { return resized; }

private:
    void UpdateMetrics();

    std::unique_ptr<SdlWindow> win;
    PrimaryPointer pointer;
    Keyboard keyboard;
    WindowMetrics metrics;
    bool quit = false;
    bool focused = true;
    bool focusLost = false;
    bool hidden = false;
    bool resized = false;
};

}  // namespace sg
