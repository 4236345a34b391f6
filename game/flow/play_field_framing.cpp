/*
 * Fits the camera's picture under the top bar by adding to its view size and lens shift, and
 * remembers exactly what it added. Frame first takes the old additions back, then measures the bar
 * and applies new ones, so repeated framings don't pile up.
 */
#include "game/flow/play_field_framing.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"

namespace silkgrove {

void PlayFieldFraming::Start() {
    Frame();
}

void PlayFieldFraming::Update() {
    const sg::Engine& e = engine();
    if (e.screenWidth != framedWidth || e.screenHeight != framedHeight) Frame();
}

void PlayFieldFraming::OnDisable() {
    TakeBack();
    // No real screen has this size, so the next Update after enabling frames again.
    framedWidth = framedHeight = -1;
}

// Subtracting the additions, rather than restoring saved values, keeps changes others made to the
// camera meanwhile.
void PlayFieldFraming::TakeBack() {
    if (camera) {
        camera->fieldOfView -= addedFov;
        camera->orthographicSize -= addedSize;
        camera->lensShift.y -= addedShift;
    }
    addedFov = addedSize = addedShift = 0.0f;
}

void PlayFieldFraming::Frame() {
    TakeBack();
    const sg::Engine& e = engine();
    // Noted before the early return below, so a scene lacking a camera or bar doesn't retry every
    // frame.
    framedWidth = e.screenWidth;
    framedHeight = e.screenHeight;
    share = 0.0f;
    if (!camera) camera.Reset(sg::Camera::main(engine()));
    if (!camera || !bar || e.screenHeight <= 0) return;
    // The bar's lower edge in pixels: on a screen canvas, world y is the pixel row.
    if (auto* canvas = bar->gameObject()->GetComponentInParent<sg::Canvas>())
        canvas->rootCanvas()->UpdateLayout();
    sg::Vector3 corners[4];
    bar->GetWorldCorners(corners);
    const float height = static_cast<float>(e.screenHeight);
    // With a height of 1000 and the bar's lower edge at 900 the share is 0.1. The cap of 0.5 keeps
    // the growth at 2 or less.
    share = std::clamp((height - std::min(corners[0].y, corners[3].y)) / height, 0.0f, 0.5f);
    if (share <= 0.0f) return;
    // The picture shrinks to 1 - share of the screen about its centre, which then moves down by
    // half the bar.
    const float grow = 1.0f / (1.0f - share);
    if (camera->orthographic) {
        addedSize = camera->orthographicSize * (grow - 1.0f);
        camera->orthographicSize += addedSize;
    } else {
        // Picture height follows the tangent of the half angle, not the angle: at share 0.1, 60
        // degrees becomes about 65.4.
        const float halfTan = std::tan(camera->fieldOfView * 0.5f * sg::Mathf::Deg2Rad);
        const float fov = 2.0f * std::atan(halfTan * grow) * sg::Mathf::Rad2Deg;
        addedFov = fov - camera->fieldOfView;
        camera->fieldOfView = fov;
    }
    addedShift = -share * 0.5f;
    camera->lensShift.y += addedShift;
}

}  // namespace silkgrove
