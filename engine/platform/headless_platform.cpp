/*
 * Gives the engine a fixed screen size, checked at construction, and hands each poll to the
 * pointer source if there is one.
 */
#include "engine/platform/headless_platform.h"

#include <string>

namespace sg {

HeadlessPlatform::HeadlessPlatform(int width, int height, PointerSource* pointer)
    : screenWidth(width), screenHeight(height), pointer(pointer) {
    if (width <= 0 || height <= 0)
        throw EngineError("HeadlessPlatform: the screen size " + std::to_string(width) + "x" +
                          std::to_string(height) + " is not a positive size in pixels");
}

void HeadlessPlatform::ApplyScreen(Engine& engine) const {
    engine.screenWidth = screenWidth;
    engine.screenHeight = screenHeight;
}

void HeadlessPlatform::Poll(Engine& engine, float deltaTime, PointerFrame& out) {
    // Written first, so a source that reads the engine's screen size sees this one.
    ApplyScreen(engine);
    if (pointer) pointer->Poll(engine, deltaTime, out);
}

}  // namespace sg
