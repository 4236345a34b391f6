#pragma once
// Conversions between screen pixels (y up), canvas units and world points. A canvas unit is the
// canvas's scale factor in pixels, so a canvas point is a pixel point divided by the scale
// factor: the anchored position of an element anchored at the canvas's lower-left corner.
#include "engine/core/math.h"

namespace sg {

class Camera;
class Canvas;

Vector2 CanvasPointFromScreen(const Canvas& canvas, Vector2 pixel);
Vector2 ScreenPointFromCanvas(const Canvas& canvas, Vector2 canvasPoint);
// The camera's screen point of a world point (depth dropped), in canvas units.
Vector2 CanvasPointFromWorld(const Canvas& canvas, const Camera& camera, Vector3 world);

}  // namespace sg
