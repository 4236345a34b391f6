#pragma once
// A text label on a canvas: plain text in one font size, colour and alignment inside its rect.
#include <string>

#include "engine/ui/graphic.h"

namespace sg {

enum class TextAlignment {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
public:
    static constexpr std::string_view kTypeName = "Text";
    std::string text;
    // Font name under content/fonts ("" the default font).
    std::string font;
    // Canvas units.
    float fontSize = 36.0f;
    TextAlignment alignment = TextAlignment::MiddleCenter;

    void SetText(std::string value) { text = std::move(value); }

    void Fields(FieldVisitor& v) override;
};

}  // namespace sg
