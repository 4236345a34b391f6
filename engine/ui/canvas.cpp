/*
 * Works out a canvas's pixel scale and fits the root canvas's rect to the screen area inside the
 * insets. Nested canvases take their scale from the root and skip layout. UpdateLayout keeps the
 * screen size, insets and scale it last used, so repeated calls cost little until one of them
 * changes.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace sg {

Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    // Keeps climbing after a match, so the topmost canvas wins, not the nearest.
    for (GameObject* g = gameObject()->Parent(); g; g = g->Parent())
        if (auto* c = g->GetComponent<Canvas>()) root = c;
    return root;
}

bool Canvas::isRootCanvas() const {
    return rootCanvas() == this;
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    // Recurses once at most, since the root's own root is itself.
    if (root != this) return root->scaleFactor();
    if (scaleMode == ScaleMode::ConstantPixelSize)
        return constantScaleFactor > 0 ? constantScaleFactor : 1.0f;
    const Engine& e = engine();
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    // At least 1 pixel, because log2 of zero would be minus infinity.
    const float w = static_cast<float>(std::max(1, e.screenWidth)),
                h = static_cast<float>(std::max(1, e.screenHeight));
    const float logW = std::log2(w / referenceResolution.x);
    const float logH = std::log2(h / referenceResolution.y);
    const float m = Mathf::Clamp01(matchWidthOrHeight);
    // Blending logarithms lets opposite changes cancel: with reference 1080x1920, screen 2160x960
    // and match 0.5, logW is 1 and logH is -1, giving 2^0 = 1.
    return std::exp2(logW + (logH - logW) * m);
}

Vector2 Canvas::pixelSize() const {
    const Engine& e = engine();
    return {static_cast<float>(e.screenWidth), static_cast<float>(e.screenHeight)};
}

void Canvas::UpdateLayout() {
    if (!isRootCanvas()) return;
    const Engine& e = engine();
    const float s = scaleFactor();
    if (e.screenWidth == lastWidth && e.screenHeight == lastHeight && s == lastScale && e.screenInsets == lastInsets)
        return;
    lastWidth = e.screenWidth;
    lastHeight = e.screenHeight;
    lastScale = s;
    lastInsets = e.screenInsets;
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!rt) return;
    const float w = static_cast<float>(e.screenWidth), h = static_cast<float>(e.screenHeight);
    // The canvas covers the screen but its insets (y up: the top inset comes off the top); insets
    // that would leave nothing are ignored.
    Engine::ScreenInsets in = e.screenInsets;
    if (in.left < 0 || in.right < 0 || in.top < 0 || in.bottom < 0 || in.left + in.right >= e.screenWidth ||
        in.top + in.bottom >= e.screenHeight)
        in = {};
    const float safeW = w - static_cast<float>(in.left + in.right), safeH = h - static_cast<float>(in.top + in.bottom);
    rt->SetAnchors(Vector2(0.5f, 0.5f));
    rt->SetPivot(Vector2(0.5f, 0.5f));
    // Dividing by s offsets the local scale set next: 1080 safe pixels at s = 2 become 540 units,
    // drawn 1080 pixels wide. Equal anchors make sizeDelta the full size.
    rt->SetSizeDelta(Vector2(safeW / s, safeH / s));
    rt->SetLocalScale(Vector3(s, s, s));
    rt->SetRotation(Quaternion::identity());
    // With the pivot centred, this is the rect's middle: height 1920 with a top inset of 120 gives
    // y = 900.
    rt->SetPosition(Vector3(static_cast<float>(in.left) + safeW * 0.5f, static_cast<float>(in.bottom) + safeH * 0.5f, 0));
}

void Canvas::Awake() {
    // UpdateLayout can place only a RectTransform.
    if (!dynamic_cast<RectTransform*>(transform())) gameObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    UiSystem::Of(engine()).Add(this);
    // No scale factor is negative, so this forces a fresh layout even on an unchanged screen.
    lastScale = -1;
    UpdateLayout();
}

void Canvas::OnDisable() {
    if (auto* s = engine().GetSystem<UiSystem>()) s->Remove(this);
}

void Canvas::Fields(FieldVisitor& v) {
    // These numbers must match the RenderMode values.
    v.Field("renderMode", renderMode, {{"ScreenSpaceOverlay", 0}, {"ScreenSpaceCamera", 1}});
    v.Field("worldCamera", worldCamera);
    v.Field("planeDistance", planeDistance).Positive();
    v.Field("sortingOrder", sortingOrder);
    v.Field("scaleMode", scaleMode, {{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}});
    v.Field("referenceResolution", referenceResolution).Range(1, 1000000);
    v.Field("matchWidthOrHeight", matchWidthOrHeight).Range(0, 1);
    v.Field("constantScaleFactor", constantScaleFactor).Positive();
}

}  // namespace sg
