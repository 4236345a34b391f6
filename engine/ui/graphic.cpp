#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace sg {

RectTransform* Graphic::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

Canvas* Graphic::canvas() const {
    return gameObject()->GetComponentInParent<Canvas>();
}

bool Graphic::ContainsScreenPoint(Vector2 pixel) const {
    const RectTransform* rt = rectTransform();
    if (!rt) return false;
    Vector3 c[4];
    // Screen-space canvases lay out in pixels: world x and y are screen pixels.
    rt->GetWorldCorners(c);
    // Inside the convex quad when the point is on the same side of all four edges.
    int positive = 0, negative = 0;
    for (int i = 0; i < 4; ++i) {
        const Vector3 a = c[i], b = c[(i + 1) % 4];
        const float cross = (b.x - a.x) * (pixel.y - a.y) - (b.y - a.y) * (pixel.x - a.x);
        if (cross > 0) ++positive;
        if (cross < 0) ++negative;
    }
    if (positive > 0 && negative > 0) return false;
    // A degenerate (zero-area) rect holds nothing.
    return positive + negative > 0;
}

float Graphic::EffectiveAlpha() const {
    return color.a * CanvasGroup::EffectiveAlpha(*gameObject());
}

void Graphic::Fields(FieldVisitor& v) {
    v.Field("color", color).Range(0, 1);
    v.Field("raycastTarget", raycastTarget);
}

}  // namespace sg
