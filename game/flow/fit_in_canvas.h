#pragma once
// Shrinks its object (uniformly, about its pivot) so that a block of designSize canvas units fits
// the canvas with `margin` of each side's length to spare; never grows it. A result panel laid out
// for a portrait screen then fits a landscape one. It fits again whenever the screen's size
// changes, also while play is paused.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace silkgrove {

class FitInCanvas : public sg::Component {
public:
    static constexpr std::string_view kTypeName = "FitInCanvas";
    // Canvas units the content needs, centred on this object's pivot.
    sg::Vector2 designSize{1000, 1000};
    // A share of the canvas's width and height kept free (0 to 0.5).
    float margin = 0.04f;

    void Fields(sg::FieldVisitor& v) override;
    void Start() override { Fit(); }
    void Update() override;

    // The scale of the last fit.
    float scale() const { return fitted; }

private:
    void Fit();
    int fittedWidth = -1, fittedHeight = -1;
    float fitted = 1.0f;
};

}  // namespace silkgrove
