/*
 * Converts points by the canvas's scale factor alone, with no offset: at factor 2, pixel (200,
 * 100) is canvas point (100, 50) and back.
 */
#include "engine/ui/canvas_units.h"

#include "engine/graphics/camera.h"
#include "engine/ui/canvas.h"

namespace sg {

Vector2 CanvasPointFromScreen(const Canvas& canvas, Vector2 pixel) {
    return pixel / canvas.scaleFactor();
}

Vector2 ScreenPointFromCanvas(const Canvas& canvas, Vector2 canvasPoint) {
    return canvasPoint * canvas.scaleFactor();
}

Vector2 CanvasPointFromWorld(const Canvas& canvas, const Camera& camera, Vector3 world) {
    return CanvasPointFromScreen(canvas, camera.WorldToScreenPoint(world).xy());
}

}  // namespace sg
