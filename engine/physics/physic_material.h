#pragma once
// Surface properties of a collider: friction and bounciness, and how two touching surfaces
// combine theirs. When the two combine modes differ, the one listed later wins
// (Average < Minimum < Multiply < Maximum).
#include <string>
#include <string_view>

#include "engine/core/fields.h"

namespace sg {

enum class PhysicMaterialCombine : int { Average = 0, Minimum = 2, Multiply = 1, Maximum = 3 };

struct PhysicMaterial {
    // Friction while sliding, usually 0..1. The solver uses one friction value for sliding and
    // resting contacts: this one.
    float dynamicFriction = 0.6f;
    // Friction at rest, usually 0..1 (kept for content; see dynamicFriction).
    float staticFriction = 0.6f;
    // 0 keeps no energy in a bounce, 1 keeps all of it.
    float bounciness = 0.0f;
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

    // Lists the material's values as fields named "<prefix>.dynamicFriction" and so on.
    void Fields(FieldVisitor& v, std::string_view prefix);

    // The combined value of two surfaces' values.
    static float Combine(float a, PhysicMaterialCombine modeA, float b, PhysicMaterialCombine modeB);

    // The combine modes as Fields visits them.
    int frictionCombineField = 0;
    int bounceCombineField = 0;
};

}  // namespace sg
