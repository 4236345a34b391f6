/*
 * Checks what registration brings about: each folder's function adds its own component types, the
 * project checks refuse bad settings, and the content's layers reach the physics world. The
 * component registry is shared by the tests of the process, and nothing here empties it. The
 * folder test therefore has to run before the other two, which call RegisterGame at their start;
 * its place at the top of the suite gives that order.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "foundation/core/register_components.h"
#include "foundation/data/register_components.h"
#include "game/setup/register_game.h"
#include "engine/content/project_settings.h"
#include "engine/core/engine.h"
#include "engine/core/register_components.h"
#include "engine/core/registry.h"
#include "engine/graphics/register_components.h"
#include "engine/paths/register_components.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/register_components.h"
#include "engine/ui/register_components.h"
#include "foundation/input/register_components.h"
#include "foundation/scenes/register_components.h"

namespace {

// Every folder's register function and the types it must register, lowest folder first. Each
// row's names are unknown before its function runs and known after it, so a type registered by
// the wrong folder (or by none) shows; the app's one call then registers them all.
struct FolderTypes {
    const char* folder;
    void (*registerTypes)();
    std::vector<const char*> names;
};

// A type registered too early shows at the row that owns it: if engine/core also registered
// Rigidbody, the engine/physics row would find that name before its own function ran. A type left
// out of these lists goes unchecked.
const FolderTypes kFolders[] = {
    {"engine/core", sg::RegisterCoreComponents, {"Transform", "ObjectContext"}},
    {"engine/physics",
     sg::RegisterPhysicsComponents,
     {"Rigidbody", "BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider"}},
    {"engine/graphics",
     sg::RegisterGraphicsComponents,
     {"MeshFilter", "MeshRenderer", "TrailRenderer", "Camera", "VirtualCamera", "ParticleSystem", "Animator",
      "ClipPlayer", "Outline", "Light"}},
    {"engine/ui",
     sg::RegisterUiComponents,
     {"RectTransform", "Canvas", "CanvasGroup", "Image", "Text", "RichLabel", "Button", "EventSystem"}},
    {"engine/paths", sg::RegisterPathComponents, {"SplinePath", "PathFollower"}},
    {"foundation/core",
     Foundation::RegisterFoundationCoreComponents,
     {"SceneState", "SceneStateManager", "TimeScaleManager", "GameStateManager", "CanvasController"}},
    {"foundation/scenes",
     Foundation::RegisterFoundationScenesComponents,
     {"SceneManager", "LoadingScreen", "SceneLoadButton", "SceneLoadButton_int", "SceneBegin_C"}},
    {"foundation/input", Foundation::RegisterFoundationInputComponents, {"TouchManager", "SwipeManager"}},
    {"foundation/data", Foundation::RegisterFoundationDataComponents, {"DataMainManager"}},
};

TEST(RegisterGameTest, EachFolderRegistersItsOwnComponents) {
    for (const FolderTypes& row : kFolders) {
        SCOPED_TRACE(row.folder);
        for (const char* name : row.names)
            EXPECT_EQ(sg::ComponentRegistry::Find(name), nullptr)
                << name << " is registered before its folder";
        row.registerTypes();
        for (const char* name : row.names) EXPECT_NE(sg::ComponentRegistry::Find(name), nullptr) << name;
    }
    silkgrove::RegisterGame();  // again, over what the folders registered: harmless
    for (const FolderTypes& row : kFolders)
        for (const char* name : row.names) EXPECT_NE(sg::ComponentRegistry::Find(name), nullptr) << name;
}

TEST(RegisterGameTest, AProjectWithoutTheLayersOrCheckConstantsTheCodeNeedsIsRefused) {
    silkgrove::RegisterGame();
    struct Case {
        const char* patch;  // merged into a project that passes
        const char* pointer;
        const char* expected;
    };
    // Each row breaks one rule. 40000 is above 32767, the largest signed 16-bit value, and 1.5 is
    // no integer. "nlevel" lands beside the valid "nLevel", so the unknown key is the sole problem
    // there. For the removed layer the pointer stops at /layers, since the Web key is gone.
    const Case cases[] = {
        {R"({"layers": {"Web": null}})", "/layers", "layer \"Web\" by name"},
        {R"({"gameSettings": {"dataMainShifr": {"nLevel": 0}}})", "/gameSettings/dataMainShifr/nLevel",
         "non-zero 16-bit integer"},
        {R"({"gameSettings": {"dataMainShifr": {"countCoin": 40000}}})",
         "/gameSettings/dataMainShifr/countCoin", "not 40000"},
        {R"({"gameSettings": {"dataMainShifr": {"countCoin": 1.5}}})",
         "/gameSettings/dataMainShifr/countCoin", "16-bit integer"},
        {R"({"gameSettings": {"dataMainShifr": {"nlevel": 7}}})", "/gameSettings/dataMainShifr/nlevel",
         "unknown key"},
        {R"({"gameSettings": {"dataMainShifr": [1, 2]}})", "/gameSettings/dataMainShifr",
         "expected an object"},
    };
    // The values sit close to what is refused: -7 is negative but not zero, 32767 is the upper
    // limit, and the key starting with "//" must pass without being reported as unknown.
    const nlohmann::json good =
        nlohmann::json::parse(R"({"layers": {"Default": 0, "Tree": 8, "PL": 9, "Web": 10,
        "FlyingObject": 11}, "scenes": ["Start"], "gameSettings": {"dataMainShifr": {"// n": "comment",
        "nLevel": -7, "countCoin": 32767}}})");
    for (const auto& c : cases) {
        nlohmann::json doc = good;
        // A merge patch removes a key given as null, merges objects key by key and replaces
        // anything else whole. So the nLevel row leaves countCoin at 32767, while [1, 2] takes the
        // place of the entire dataMainShifr object.
        doc.merge_patch(nlohmann::json::parse(c.patch));
        sg::ContentProblems problems;
        sg::ProjectSettings::Parse(doc, "project.json", problems).RunChecks(problems);
        // Parse and RunChecks report into the same list, so the one problem is the total of both.
        // The ASSERT also ends the test before All()[0] could be read from an empty list.
        ASSERT_EQ(problems.size(), 1u) << c.patch;
        EXPECT_EQ(problems.All()[0].pointer, c.pointer) << c.patch;
        EXPECT_NE(problems.All()[0].message.find(c.expected), std::string::npos)
            << c.patch << ": " << problems.All()[0].message;
    }
    sg::ContentProblems none;
    sg::ProjectSettings::Parse(good, "project.json", none).RunChecks(none);
    // The streamed text is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(none.empty()) << none.All().front().ToString();
}

TEST(RegisterGameTest, TheProjectsLayersReachThePhysicsWorld) {
    silkgrove::RegisterGame();
    const char* src = std::getenv("SILKGROVE_SOURCE_DIR");
    ASSERT_NE(src, nullptr);
    auto project = sg::ProjectSettings::Load(std::filesystem::path(src) / "content" / "project.json");
    sg::Engine engine;
    project.Apply(engine);
    const auto& layers = sg::PhysicsWorld::Of(engine).layers();
    // Unnamed slots are compared too, and each pair of layers is looked up both ways round, 1024
    // lookups in all.
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(layers.names[static_cast<std::size_t>(i)], project.layerNames[static_cast<std::size_t>(i)]);
        for (int j = 0; j < 32; ++j)
            EXPECT_EQ(layers.Collides(i, j), project.Collides(i, j)) << i << " " << j;
    }
}

}  // namespace
