#pragma once
// Turns a window's raw mouse and touch events into the one primary pointer of the input model.
//
// - The mouse acts as a finger: its left button is the finger going down and up.
// - Of the touches, only the first finger counts: while it is down every other finger (and the
//   mouse) is ignored; the next finger to go down after it was lifted becomes the primary one.
// - A press and release that both arrive between two frames (a quick tap) are not lost: the frame
//   reports the pointer down and the release is delivered at the start of the next frame.
// - The pointer's finger id is always 0.
//
// Positions are given already in pixels with y up (see sdl_pointer_mapping.h).
#include <cstdint>

#include "engine/ui/pointer.h"

namespace sg {

class PrimaryPointer {
public:
    enum class Device { Mouse, Touch };

    // Starts collecting the events of a frame (delivers a release held back from the last one).
    void BeginFrame();
    // `touchId` tells fingers apart; it is ignored for the mouse.
    void Down(Device device, std::int64_t touchId, Vector2 pixels);
    void Move(Device device, std::int64_t touchId, Vector2 pixels);
    void Up(Device device, std::int64_t touchId, Vector2 pixels);
    // The window lost the pointer (focus lost, touches cancelled): the pointer goes up where it is.
    void Cancel();
    // The pointer's state at the end of the frame.
    void EndFrame(PointerFrame& out) const;

    bool down() const { return isDown; }

private:
    bool Owns(Device device, std::int64_t touchId) const {
        return isDown && ownerDevice == device && (device == Device::Mouse || ownerTouch == touchId);
    }

    bool isDown = false;
    bool downAtFrameStart = false;
    bool releasePending = false;  // lifted in the frame it went down: goes up next frame
    Device ownerDevice = Device::Mouse;
    std::int64_t ownerTouch = 0;
    Vector2 position;      // pixels, y up
    Vector2 releasePoint;  // pixels, y up
};

}  // namespace sg
