#pragma once
// A picture on a canvas: a sprite (by name, under content/sprites) tinted by colour, drawn whole
// (Simple), nine-sliced (Sliced) or partly (Filled: the fillAmount fraction, by fillMethod).
#include <string>

#include "engine/ui/graphic.h"

namespace sg {

class Image : public Graphic {
public:
    static constexpr std::string_view kTypeName = "Image";
    enum class Type { Simple = 0, Sliced = 1, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 4 };

    // Sprite name ("" draws a plain rectangle of the colour).
    std::string sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    // 0..1 of the image shown when Filled.
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    // Where the fill starts: 0 left/bottom/bottom for Horizontal/Vertical/Radial360, then round.
    int fillOrigin = 0;
    bool preserveAspect = false;

    void SetFillAmount(float f) { fillAmount = Mathf::Clamp01(f); }

    void Fields(FieldVisitor& v) override;
};

}  // namespace sg
