#pragma once
// Tween shortcuts for UI values, on top of the tween library (engine/tween/tweens.h): the anchored
// position and size of a rect transform (canvas units), the alpha of a canvas group, the colour,
// alpha and fill of a graphic. Each starts at once and returns its handle; a tween stops when its
// target is destroyed.
//   Tweens::AnchorPos(rect, {0, 0}, 2.0f).From(Vector2{0, 100}).SetEase(Ease::OutElastic);
//   Tweens::Fade(group, 1.0f, appearDuration);
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace sg {
namespace Tweens {

Tween AnchorPos(RectTransform* rect, Vector2 end, float duration);
Tween AnchorPosX(RectTransform* rect, float endX, float duration);
Tween AnchorPosY(RectTransform* rect, float endY, float duration);
Tween SizeDelta(RectTransform* rect, Vector2 end, float duration);
// The group's alpha, 0..1.
Tween Fade(CanvasGroup* group, float endAlpha, float duration);
// The alpha of the graphic's colour (the other channels stay).
Tween Fade(Graphic* graphic, float endAlpha, float duration);
Tween ColorTo(Graphic* graphic, Color end, float duration);
Tween FillAmount(Image* image, float end, float duration);

}  // namespace Tweens
}  // namespace sg
