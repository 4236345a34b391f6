/*
 * Checks that registration makes component types findable by name, and that the layer table of the
 * real project file arrives unchanged in a new engine's physics world. Both tests register
 * everything, so run in one process they also need registration to bear being repeated.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/common/register_all.h"
#include "engine/content/project_settings.h"
#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/physics/physics_world.h"

namespace {

TEST(RegisterAllTest, EveryLayerRegistersItsComponents) {
    silkgrove::RegisterAllComponents();
    for (const char* name :
         {"Transform", "ObjectContext", "BoxCollider", "Rigidbody", "Camera", "MeshRenderer", "Canvas",
          "Button", "SplinePath", "PathFollower", "SceneState", "SceneStateManager", "CanvasController",
          "SceneManager", "SceneBegin_C", "TouchManager", "SwipeManager", "DataMainManager"})
        EXPECT_NE(sg::ComponentRegistry::Find(name), nullptr) << name;
}

TEST(RegisterAllTest, TheProjectsLayersReachThePhysicsWorld) {
    silkgrove::RegisterAllComponents();
    const char* src = std::getenv("SILKGROVE_SOURCE_DIR");
    ASSERT_NE(src, nullptr);
    auto project = sg::ProjectSettings::Load(std::filesystem::path(src) / "content" / "project.json");
    sg::Engine engine;
    project.Apply(engine);
    // Zones look up their player layer by name in this table.
    const auto& layers = sg::PhysicsWorld::Of(engine).layers();
    // Goes through all 32 x 32 = 1024 ordered pairs, so each pair of different layers is compared
    // both ways round.
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(layers.names[static_cast<std::size_t>(i)], project.layerNames[static_cast<std::size_t>(i)]);
        for (int j = 0; j < 32; ++j)
            EXPECT_EQ(layers.Collides(i, j), project.Collides(i, j)) << i << " " << j;
    }
}

}  // namespace
