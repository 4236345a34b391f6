#pragma once
// The root of a UI tree. A screen-space canvas lays its tree out in pixels: its own rect covers
// the screen but the engine's screen insets (a notch, rounded corners), so anchored content keeps
// clear of them (its world position is that rect's centre, its scale the scale factor), so a UI
// element's world x and y are its pixel position on the screen (y up) and a canvas unit is
// scaleFactor() pixels. ScreenSpaceCamera canvases are laid out the same way and drawn by the
// renderer through worldCamera (without one they draw like overlays, as overlays draw on top).
//
// The scale factor either is constant or follows the screen: with ScaleWithScreenSize it is
// 2^lerp(log2(screenWidth / referenceWidth), log2(screenHeight / referenceHeight), match).
// A canvas below another canvas is part of that canvas's tree (its sorting and scale are the
// root's). The layout follows the screen size at the start of every frame (and when asked).
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/graphics/camera.h"

namespace sg {

class UiSystem;

class Canvas : public Component {
public:
    static constexpr std::string_view kTypeName = "Canvas";
    enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1 };
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    // World units in front of worldCamera at which the renderer draws a camera canvas.
    float planeDistance = 100.0f;
    // Canvases draw in increasing order (overlays after camera canvases); the last drawn is hit first.
    int sortingOrder = 0;
    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    // Pixels of the screen the layout was made for.
    Vector2 referenceResolution{1080, 1920};
    // 0 follows the width, 1 the height.
    float matchWidthOrHeight = 0.5f;
    // The scale factor with ConstantPixelSize.
    float constantScaleFactor = 1.0f;

    // Pixels per canvas unit (the root canvas's for a nested one).
    float scaleFactor() const;
    // No canvas above it.
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // Screen pixels of the canvas's rect (width, height).
    Vector2 pixelSize() const;

    // Fits the root canvas's rect to the screen if the screen or the scale changed since last time.
    void UpdateLayout();

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UiSystem;
    int lastWidth = -1, lastHeight = -1;
    float lastScale = -1;
    Engine::ScreenInsets lastInsets;
    std::uint64_t enableOrder = 0;
    int systemIndex = -1;
};

}  // namespace sg
