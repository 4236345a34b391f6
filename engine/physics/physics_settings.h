#pragma once
// The project's physics settings: the names of the 32 layers, which pairs of layers collide, the
// gravity and whether queries hit triggers by default. Each engine's world holds one copy
// (PhysicsWorld::SetLayers); the content loader sets it from the project file.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace sg {

struct PhysicsSettings {
    static constexpr int kLayerCount = 32;

    // Name of each layer; an empty name is an unused layer. Defaults: 0 "Default",
    // 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI".
    std::array<std::string, kLayerCount> names{};
    // Row i has bit j set when layers i and j collide; kept symmetric. All set by default.
    std::array<std::uint32_t, kLayerCount> collisionMasks{};
    // World units per second squared.
    Vector3 gravity{0, -9.81f, 0};
    // Whether queries given QueryTriggerInteraction::UseGlobal hit trigger colliders.
    bool queriesHitTriggers = true;

    PhysicsSettings();

    // Layer number of `name`, or -1 when no layer has that name.
    int NameToLayer(std::string_view name) const;
    // Name of a layer ("" for an unused or out-of-range one).
    const std::string& LayerToName(int layer) const;
    // Mask of the named layers; unknown names add nothing.
    std::int32_t GetMask(std::initializer_list<std::string_view> layerNames) const;

    bool Collides(int layerA, int layerB) const;
    // Switches collisions (and contact events) between two layers off or back on, both ways.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
};

// The same settings under the name game code looks layers up with.
using Layers = PhysicsSettings;

// Masks for queries: every layer, and every layer but "Ignore Raycast" (the default of ray casts).
inline constexpr std::int32_t kAllLayers = -1;
inline constexpr std::int32_t kDefaultRaycastLayers = ~(1 << 2);

}  // namespace sg
