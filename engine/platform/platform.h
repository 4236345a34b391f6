#pragma once
// What the game's main loop drives: a pointer source that is also the window (or its absence).
// Each frame the loop ticks the engine, whose input system polls the platform; the platform
// fills the frame's pointer and the keyboard keys held (PointerFrame::keys, by name in
// engine/ui/keys.h; a windowed platform collects them with Keyboard, keyboard.h), writes the
// screen size into the engine and reports whether the user asked to quit.
#include "engine/ui/pointer.h"

namespace sg {

class Platform : public PointerSource {
public:
    // True once the user closed the window (or the system asked the game to end).
    virtual bool QuitRequested() const { return false; }
    // True when frames are shown on a display.
    virtual bool HasWindow() const { return false; }
    // Writes the screen size into the engine now, before the first frame (Poll does it each frame).
    virtual void ApplyScreen(Engine& engine) const = 0;
};

}  // namespace sg
