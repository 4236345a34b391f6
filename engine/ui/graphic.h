#pragma once
// The base of everything a canvas draws: a colour, and whether the element takes part in the
// event system's hit test (raycastTarget). Its area is its RectTransform's rect.
#include "engine/core/component.h"

namespace sg {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // The nearest canvas on this object or above it.
    Canvas* canvas() const;
    // The screen point (pixels, y up) lies inside the element's rect.
    bool ContainsScreenPoint(Vector2 pixel) const;
    // color.a times the canvas groups' alpha.
    float EffectiveAlpha() const;

    void Fields(FieldVisitor& v) override;
};

}  // namespace sg
