#include "engine/platform/primary_pointer.h"

namespace sg {

void PrimaryPointer::BeginFrame() {
    if (releasePending) {
        releasePending = false;
        isDown = false;
        position = releasePoint;
    }
    downAtFrameStart = isDown;
}

void PrimaryPointer::Down(Device device, std::int64_t touchId, Vector2 pixels) {
    if (isDown) {
        // The same finger down again before its held-back release went out: it stays down.
        if (releasePending && Owns(device, touchId)) {
            releasePending = false;
            position = pixels;
        }
        return;
    }
    isDown = true;
    ownerDevice = device;
    ownerTouch = touchId;
    position = pixels;
}

void PrimaryPointer::Move(Device device, std::int64_t touchId, Vector2 pixels) {
    if (releasePending) return;
    // The mouse also moves the resting pointer (hover); a touch only moves it while it owns it.
    if (Owns(device, touchId) || (!isDown && device == Device::Mouse)) position = pixels;
}

void PrimaryPointer::Up(Device device, std::int64_t touchId, Vector2 pixels) {
    if (!Owns(device, touchId) || releasePending) return;
    if (!downAtFrameStart) {
        releasePending = true;
        releasePoint = pixels;
        return;
    }
    isDown = false;
    position = pixels;
}

void PrimaryPointer::Cancel() {
    if (isDown) Up(ownerDevice, ownerTouch, position);
}

void PrimaryPointer::EndFrame(PointerFrame& out) const {
    out.down = isDown;
    out.position = position;
    out.fingerId = 0;
}

}  // namespace sg
