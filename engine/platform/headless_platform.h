#pragma once
// The platform without a display: a fixed screen size and, optionally, a pointer from another
// source (a script, the autoplayer); without one the pointer rests, up.
#include "engine/platform/platform.h"

namespace sg {

class HeadlessPlatform : public Platform {
public:
    // `width` and `height` in pixels; `pointer` is not owned and may be nullptr.
    explicit HeadlessPlatform(int width = 1080, int height = 1920, PointerSource* pointer = nullptr);

    void Poll(Engine& engine, float deltaTime, PointerFrame& out) override;
    void ApplyScreen(Engine& engine) const override;

    void SetPointer(PointerSource* source) { pointer = source; }
    PointerSource* pointerSource() const { return pointer; }
    // Pixels.
    int width() const { return screenWidth; }
    int height() const { return screenHeight; }

private:
    int screenWidth;
    int screenHeight;
    PointerSource* pointer;
};

}  // namespace sg
