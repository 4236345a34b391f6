#pragma once
// Turns a window's key events into the keys held of a PointerFrame (engine/ui/keys.h), the way
// PrimaryPointer does it for the pointer:
//
// - A key pressed and released between two frames (a quick tap) is not lost: the frame reports
//   it held, and the release is delivered at the start of the next frame.
// - Repeats of a key already held change nothing.
// - Losing the window's focus releases every key.
//
// A windowed platform maps its own key codes to Key (by name: KeyFromName) and calls
//
//     keyboard.BeginFrame();
//     ... for each event: keyboard.Down(key) / keyboard.Up(key) / keyboard.Cancel();
//     keyboard.EndFrame(out);
#include "engine/ui/pointer.h"

namespace sg {

class Keyboard {
public:
    // Starts collecting the events of a frame (delivers releases held back from the last one).
    void BeginFrame() {
        held = held.Without(releasePending);
        releasePending.Clear();
        pressedThisFrame.Clear();
    }
    // Key::None (a key the platform has no name for) is ignored.
    void Down(Key key) {
        if (key == Key::None) return;
        if (!held.Has(key)) pressedThisFrame.Set(key);
        held.Set(key);
        releasePending.Set(key, false);
    }
    void Up(Key key) {
        if (!held.Has(key)) return;
        if (pressedThisFrame.Has(key))
            releasePending.Set(key);  // a tap inside one frame: up at the start of the next
        else
            held.Set(key, false);
    }
    // The window lost the keyboard: every key goes up (a key pressed in this frame next frame).
    void Cancel() {
        KeySet down = held;
        down.ForEach([this](Key k) { Up(k); });
    }
    // Writes the keys held at the end of the frame.
    void EndFrame(PointerFrame& out) const { out.keys = held; }

    const KeySet& keys() const { return held; }

private:
    KeySet held;
    KeySet pressedThisFrame;
    KeySet releasePending;
};

}  // namespace sg
