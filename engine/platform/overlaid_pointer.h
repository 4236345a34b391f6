#pragma once
// A platform whose pointer comes from another source: the platform still polls its events (the
// window's size, its keys, closing and focus) and the other source (the autoplayer, a script)
// writes the pointer. The autoplayer plays in a window this way.
#include "engine/platform/platform.h"

namespace sg {

class OverlaidPointer : public PointerSource {
public:
    // Neither is owned; both must outlive this.
    OverlaidPointer(Platform& platform, PointerSource& pointer) : platform(platform), pointer(pointer) {}

    void Poll(Engine& engine, float deltaTime, PointerFrame& out) override {
        platform.Poll(engine, deltaTime, scratch);
        out.keys = scratch.keys;
        pointer.Poll(engine, deltaTime, out);
    }

private:
    Platform& platform;
    PointerSource& pointer;
    PointerFrame scratch;
};

}  // namespace sg
