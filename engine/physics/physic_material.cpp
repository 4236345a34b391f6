#include "engine/physics/physic_material.h"

#include <algorithm>

namespace sg {

namespace {
int Priority(PhysicMaterialCombine m) {
    switch (m) {
    case PhysicMaterialCombine::Average: return 0;
    case PhysicMaterialCombine::Minimum: return 1;
    case PhysicMaterialCombine::Multiply: return 2;
    case PhysicMaterialCombine::Maximum: return 3;
    }
    return 0;
}
}  // namespace

float PhysicMaterial::Combine(float a, PhysicMaterialCombine modeA, float b, PhysicMaterialCombine modeB) {
    PhysicMaterialCombine mode = Priority(modeA) >= Priority(modeB) ? modeA : modeB;
    switch (mode) {
    case PhysicMaterialCombine::Average: return (a + b) * 0.5f;
    case PhysicMaterialCombine::Minimum: return std::min(a, b);
    case PhysicMaterialCombine::Multiply: return a * b;
    case PhysicMaterialCombine::Maximum: return std::max(a, b);
    }
    return (a + b) * 0.5f;
}

void PhysicMaterial::Fields(FieldVisitor& v, std::string_view prefix) {
    static const std::vector<EnumName> combines = {
        {"Average", 0}, {"Multiply", 1}, {"Minimum", 2}, {"Maximum", 3}};
    std::string name(prefix);
    const std::size_t base = name.size();
    auto field = [&](const char* n) -> std::string_view {
        name.resize(base);
        name += '.';
        name += n;
        return name;
    };
    v.Field(field("dynamicFriction"), dynamicFriction);
    v.Field(field("staticFriction"), staticFriction);
    v.Field(field("bounciness"), bounciness);
    // Visited as the ints they are stored as: copies keep a pointer to the visited value.
    static_assert(sizeof(PhysicMaterialCombine) == sizeof(int));
    v.Enum(field("frictionCombine"), *reinterpret_cast<int*>(&frictionCombine), combines);
    v.Enum(field("bounceCombine"), *reinterpret_cast<int*>(&bounceCombine), combines);
}

}  // namespace sg
