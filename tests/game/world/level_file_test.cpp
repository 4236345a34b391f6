// A small level read from a scene file: the catalogue under which the shipped creature templates
// are placed makes its copies while the scene loads, the spawner's authored types and times are
// read by name, and play sends copies of the file's templates along the file's path.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/content/scene_file.h"
#include "engine/content/template_store.h"
#include "engine/io/data_storage.h"
#include "engine/io/file_system.h"
#include "engine/services/analytics.h"
#include "engine/ui/pointer.h"
#include "foundation/core/register_components.h"
#include "foundation/core/small_components.h"
#include "foundation/data/data_main_manager.h"
#include "foundation/data/register_components.h"
#include "foundation/elements/element_manager.h"
#include "foundation/input/register_components.h"
#include "game/flow/game_manager.h"
#include "game/flow/register_components.h"
#include "game/world/flying_object.h"
#include "game/world/flying_object_manager.h"
#include "tests/support/temp_dir.h"
#include "world_fixture.h"

namespace sg::test {
namespace {

// Feeds a small level, held as JSON text, through the real scene loader with the shipped creature
// templates. The first test loads it unchanged, checks what exists straight after loading, then
// begins play and ticks the engine until creatures are in flight. The second changes one pool
// count in a parsed copy and expects the load to throw. Component types must be registered before
// either load, since the text refers to them by name. Positions in the "objects" array matter too,
// because the second test reaches the fly entry by index.
constexpr const char* kLevel = R"({"objects": [
  {"name": "Services", "components": [
    {"type": "SceneStateManager"}, {"type": "TouchManager"}, {"type": "DataMainManager"},
    {"type": "GameManager", "fields": {"StateBegin": "Begin#SceneState"}}]},
  {"name": "Begin", "components": [{"type": "ObjectContext"}, {"type": "SceneState"}]},
  {"name": "Path", "components": [
    {"type": "SplinePath", "fields": {"type": "Linear", "points": [[-10, 0, 0], [10, 0, 0]]}}]},
  {"name": "Elements", "components": [{"type": "ElementManager"}], "children": [
    {"template": "fly", "overrides": {"#OneElement": {"count": 3}}},
    {"template": "enemy", "overrides": {"#OneElement": {"count": 2}}}]},
  {"name": "Spawner", "components": [{"type": "FlyingObjectManager", "fields": {
    "_flyingObjects": ["Enemy", "Fly"], "_spawnDelayTime": 0.5, "_spawnCooldownTime": 0.5, "_speed": 2}}]}
]})";

TEST(LevelFile, TheCatalogueAndTheSpawnerWorkAsAuthoredInAFile) {
    Foundation::RegisterFoundationCoreComponents();
    Foundation::RegisterFoundationInputComponents();
    Foundation::RegisterFoundationDataComponents();
    silkgrove::RegisterGameFlowComponents();
    sg::test::TempDir dir;
    // The storage, analytics and pointer are handed to the engine by address, so they are declared
    // before it: locals are destroyed in reverse order, and these must outlive the engine.
    sg::DataStorage storage(sg::PosixFileSystem::Instance(), sg::DataFolder(dir.Path()));
    sg::RecordingAnalytics analytics;
    sg::ScriptedPointer pointer;
    sg::Engine engine;
    engine.ProjectContainer().Bind<sg::DataStorage>(&storage);
    engine.ProjectContainer().Bind<sg::IAnalytics>(&analytics);
    sg::Input::Of(engine).SetSource(&pointer);
    const auto content = WorldScene::ContentDir();
    const auto project = sg::ProjectSettings::Load(content / "project.json");
    sg::TemplateStore store(engine, content, project);
    WorldScene::RegisterAndSetLayers(engine);
    sg::Scene& scene = sg::LoadSceneJson(store, nlohmann::json::parse(kLevel), "scenes/Level.json", "Level");

    auto* catalogue = scene.FindObjectOfType<Foundation::ElementManager>();
    auto* spawner = scene.FindObjectOfType<silkgrove::FlyingObjectManager>();
    auto* game = scene.FindObjectOfType<silkgrove::GameManager>();
    ASSERT_TRUE(catalogue && spawner && game);
    // No frame has run yet, so these sizes show that the pools were filled during the load itself,
    // from the "count" overrides of 3 and 2.
    EXPECT_EQ(catalogue->Dictionary_Element.at(Type::Fly).size(), 3u);
    EXPECT_EQ(catalogue->Dictionary_Element.at(Type::Enemy).size(), 2u);
    EXPECT_FALSE(catalogue->Dictionary_Base.at(Type::Fly)->gameObject()->activeSelf());
    // The authored names must become the matching enum values in the authored order, Enemy first.
    EXPECT_EQ(spawner->_flyingObjects, (std::vector<Type>{Type::Enemy, Type::Fly}));
    ASSERT_EQ(spawner->_paths.size(), 1u);

    // This frame passes before play begins, so it does not count toward the 0.5 s spawn delay.
    engine.Tick(1.0f / 60.0f);
    game->GameBegin();
    // 80 frames are about 1.33 s, which leaves out the third spawn due at 1.5 s. At speed 2 the
    // first creature has covered under 2 of the path's 20 units, so none has reached the end and
    // left the list.
    for (int i = 0; i < 80; ++i) engine.Tick(1.0f / 60.0f);  // spawns at 0.5 and 1.0 s
    ASSERT_EQ(spawner->SpawnedFlyingObjects().size(), 2u);
    for (const auto& element : spawner->SpawnedFlyingObjects()) {
        auto* creature = element->gameObject()->GetComponent<silkgrove::FlyingObject>();
        ASSERT_NE(creature, nullptr);
        EXPECT_EQ(creature->Speed, 2.0f);
        EXPECT_GT(creature->transform()->position().x, -10.0f) << "on its way along the file's path";
    }
}

// Repeats the registrations so that it can also run alone. No storage, analytics or pointer is
// bound, as the load is expected to fail.
TEST(LevelFile, APoolCountBeyondItsLimitIsRefusedAtItsPointerBeforeAnyCopyIsMade) {
    Foundation::RegisterFoundationCoreComponents();
    Foundation::RegisterFoundationInputComponents();
    Foundation::RegisterFoundationDataComponents();
    silkgrove::RegisterGameFlowComponents();
    sg::Engine engine;
    const auto content = WorldScene::ContentDir();
    const auto project = sg::ProjectSettings::Load(content / "project.json");
    sg::TemplateStore store(engine, content, project);
    WorldScene::RegisterAndSetLayers(engine);
    auto level = nlohmann::json::parse(kLevel);
    // Index 3 is "Elements" and its child 0 is the fly template. The value still fits a signed
    // 32-bit integer, so it is the range limit that has to refuse it.
    level["objects"][3]["children"][0]["overrides"]["#OneElement"]["count"] = 2000000000;
    try {
        sg::LoadSceneJson(store, level, "scenes/Level.json", "Level");
        ADD_FAILURE() << "a pool of two thousand million flies was made";
    } catch (const sg::ContentError& e) {
        // Stops the test here unless there is exactly one problem, which keeps the indexing below
        // valid and shows that nothing else in the level was rejected.
        ASSERT_EQ(e.problems().size(), 1u) << e.what();
        EXPECT_EQ(e.problems()[0].file, "scenes/Level.json") << e.what();
        EXPECT_NE(e.problems()[0].pointer.find("/count"), std::string::npos) << e.what();
        EXPECT_NE(e.problems()[0].message.find("from 0 to 1000"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace sg::test
