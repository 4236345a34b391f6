/*
 * Passes a label's values to a field visitor after those of its Graphic base. The numbers beside
 * the alignment names must match the TextAlignment enum.
 */
#include "engine/ui/text.h"

namespace sg {

void Text::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    v.Field("text", text);
    v.Field("font", font);
    v.Field("fontSize", fontSize).Positive();
    v.Field("alignment", alignment,
            {{"UpperLeft", 0},
             {"UpperCenter", 1},
             {"UpperRight", 2},
             {"MiddleLeft", 3},
             {"MiddleCenter", 4},
             {"MiddleRight", 5},
             {"LowerLeft", 6},
             {"LowerCenter", 7},
             {"LowerRight", 8}});
}

}  // namespace sg
