#pragma once
// The platform with a window: SDL2's events become the primary pointer (the mouse's left button
// as a finger, or the first touch), the window's drawable size in pixels becomes the engine's
// screen size, and closing the window asks the game to quit.
#include <memory>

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

private:
    void UpdateMetrics();

    std::unique_ptr<SdlWindow> win;
    PrimaryPointer pointer;
    WindowMetrics metrics;
    bool quit = false;
};

}  // namespace sg
