/*
 * Looks layers up by name and keeps the table of colliding layer pairs as one 32-bit mask per
 * layer. The constructor lets all pairs collide, GetMask builds on NameToLayer, and Collides and
 * IgnoreLayerCollision share the table and turn down layers outside 0 to 31.
 */
#include "engine/physics/physics_settings.h"

namespace sg {

PhysicsSettings::PhysicsSettings() {
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    collisionMasks.fill(0xFFFFFFFFu);
}

int PhysicsSettings::NameToLayer(std::string_view name) const {
    // Without this an empty name would match the first unused layer, 3 by default.
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i)
        if (names[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

const std::string& PhysicsSettings::LayerToName(int layer) const {
    static const std::string none;
    return layer >= 0 && layer < kLayerCount ? names[static_cast<std::size_t>(layer)] : none;
}

std::int32_t PhysicsSettings::GetMask(std::initializer_list<std::string_view> layerNames) const {
    std::uint32_t mask = 0;
    // "Default" and "Water" give 1 | 16 = 17 with the default names.
    for (std::string_view n : layerNames)
        if (int layer = NameToLayer(n); layer >= 0) mask |= 1u << layer;
    return static_cast<std::int32_t>(mask);
}

bool PhysicsSettings::Collides(int layerA, int layerB) const {
    if (layerA < 0 || layerA >= kLayerCount || layerB < 0 || layerB >= kLayerCount) return false;
    return (collisionMasks[static_cast<std::size_t>(layerA)] >> layerB & 1u) != 0;
}

void PhysicsSettings::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA >= kLayerCount || layerB < 0 || layerB >= kLayerCount) return;
    // Called for both rows: ignoring 4 and 5 clears bit 5 of row 4 and bit 4 of row 5.
    auto set = [&](int row, int bit) {
        auto& m = collisionMasks[static_cast<std::size_t>(row)];
        m = ignore ? (m & ~(1u << bit)) : (m | (1u << bit));
    };
    set(layerA, layerB);
    set(layerB, layerA);
}

}  // namespace sg
