/*
 * Scales an object down to the room its root canvas offers. Update compares the screen size with
 * the one last fitted and calls Fit only on a difference.
 */
#include "game/flow/fit_in_canvas.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"

namespace silkgrove {

void FitInCanvas::Fields(sg::FieldVisitor& v) {
    v.Field("designSize", designSize);
    v.Field("margin", margin).Range(0, 0.5f);
}

void FitInCanvas::Update() {
    const sg::Engine& e = engine();
    if (e.screenWidth != fittedWidth || e.screenHeight != fittedHeight) Fit();
}

void FitInCanvas::Fit() {
    const sg::Engine& e = engine();
    fittedWidth = e.screenWidth;
    fittedHeight = e.screenHeight;
    sg::Canvas* canvas = gameObject()->GetComponentInParent<sg::Canvas>();
    if (!canvas || designSize.x <= 0 || designSize.y <= 0) return;
    canvas = canvas->rootCanvas();
    // The layout is brought up to date before the scale and pixel size are read from it.
    canvas->UpdateLayout();
    const float unit = canvas->scaleFactor();
    const sg::Vector2 pixels = canvas->pixelSize();
    if (unit <= 0 || pixels.x <= 0 || pixels.y <= 0) {
        fittedWidth = fittedHeight = -1;  // no screen yet: fit at the next frame
        return;
    }
    const float w = pixels.x / unit * (1.0f - 2.0f * margin), h = pixels.y / unit * (1.0f - 2.0f * margin);
    // The tighter side decides: 800 units of width at margin 0.04 leave 736, so a 1000-unit block
    // gets at most 0.736.
    fitted = std::clamp(std::min(w / designSize.x, h / designSize.y), 0.05f, 1.0f);
    transform()->SetLocalScale({fitted, fitted, 1});
}

}  // namespace silkgrove
