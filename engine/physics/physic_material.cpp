/*
 * Settles the one value that two touching surfaces share, and exposes a material's settings to
 * field visitors. Combine ranks the two modes with Priority and applies the winner to both
 * numbers. Fields passes the modes through int members and converts them back afterwards, so a
 * visitor can write them as well as read them.
 */
#include "engine/physics/physic_material.h"

#include <algorithm>

namespace sg {

namespace {
// This ranking differs from the enum's own numbers, where Multiply is 1 and Minimum is 2, so the
// enum values cannot be compared directly.
int Priority(PhysicMaterialCombine m) {
    switch (m) {
        case PhysicMaterialCombine::Average:
            return 0;
        case PhysicMaterialCombine::Minimum:
            return 1;
        case PhysicMaterialCombine::Multiply:
            return 2;
        case PhysicMaterialCombine::Maximum:
            return 3;
    }
    return 0;
}
}  // namespace

// With 0.4 as Average and 0.8 as Multiply, ranks 0 and 2 pick Multiply and give 0.32.
float PhysicMaterial::Combine(float a, PhysicMaterialCombine modeA, float b, PhysicMaterialCombine modeB) {
    PhysicMaterialCombine mode = Priority(modeA) >= Priority(modeB) ? modeA : modeB;
    switch (mode) {
        case PhysicMaterialCombine::Average:
            return (a + b) * 0.5f;
        case PhysicMaterialCombine::Minimum:
            return std::min(a, b);
        case PhysicMaterialCombine::Multiply:
            return a * b;
        case PhysicMaterialCombine::Maximum:
            return std::max(a, b);
    }
    return (a + b) * 0.5f;
}

void PhysicMaterial::Fields(FieldVisitor& v, std::string_view prefix) {
    static const std::vector<EnumName> combines = {
        {"Average", 0}, {"Multiply", 1}, {"Minimum", 2}, {"Maximum", 3}};
    std::string name(prefix);
    const std::size_t base = name.size();
    // One buffer serves all the names: it is cut back to the prefix, then extended. A returned
    // view is therefore good only until the next call.
    auto field = [&](const char* n) -> std::string_view {
        name.resize(base);
        name += '.';
        name += n;
        return name;
    };
    v.Field(field("dynamicFriction"), dynamicFriction).Min(0);
    v.Field(field("staticFriction"), staticFriction).Min(0);
    v.Field(field("bounciness"), bounciness).Range(0, 1);
    // Visited through members: a copying visitor keeps a pointer to the visited value.
    frictionCombineField = static_cast<int>(frictionCombine);
    bounceCombineField = static_cast<int>(bounceCombine);
    v.Enum(field("frictionCombine"), frictionCombineField, combines);
    v.Enum(field("bounceCombine"), bounceCombineField, combines);
    frictionCombine = static_cast<PhysicMaterialCombine>(frictionCombineField);
    bounceCombine = static_cast<PhysicMaterialCombine>(bounceCombineField);
}

}  // namespace sg
