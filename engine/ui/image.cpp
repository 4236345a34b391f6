/*
 * Hands an image's fields to a visitor, following those of its base class.
 */
#include "engine/ui/image.h"

namespace sg {

void Image::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    v.Field("sprite", sprite);
    // The numbers mirror the enum values in the header, gaps included; change both together.
    v.Field("type", type, {{"Simple", 0}, {"Sliced", 1}, {"Filled", 3}});
    v.Field("fillMethod", fillMethod, {{"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 4}});
    v.Field("fillAmount", fillAmount).Range(0, 1);
    v.Field("fillClockwise", fillClockwise);
    v.Field("fillOrigin", fillOrigin).Range(0, 3);
    v.Field("preserveAspect", preserveAspect);
}

}  // namespace sg
