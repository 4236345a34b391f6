// The shipped content under content/: every file passes the validator, and the scenes load and
// play together.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "game/setup/register_game.h"
#include "engine/content/scene_loader.h"
#include "engine/content/validate_content.h"
#include "engine/io/data_storage.h"
#include "engine/io/file_system.h"
#include "engine/ui/image.h"
#include "foundation/data/data_main_manager.h"
#include "foundation/scenes/scene_manager.h"
#include "tests/support/temp_dir.h"

namespace {

// Every component type the shipped content may use.
void RegisterAll() {
    // Both tests call this, so either can run alone, and registering twice in one process has to
    // be harmless.
    silkgrove::RegisterGame();
}

std::filesystem::path ContentDir() {
    // Without the variable the path is relative to the working directory, so the test must then be
    // run from the source root.
    const char* root = std::getenv("SILKGROVE_SOURCE_DIR");
    return std::filesystem::path(root ? root : ".") / "content";
}

TEST(ShippedContent, EveryFilePassesTheValidator) {
    RegisterAll();
    // Checked first so that a wrong folder is reported as such, with its path, and not as faulty
    // content.
    ASSERT_TRUE(std::filesystem::exists(ContentDir() / "project.json")) << ContentDir();
    std::ostringstream out;
    EXPECT_EQ(sg::ValidateContent(ContentDir(), out), 0) << out.str();
}

TEST(ShippedContent, TheStartSceneKeepsItsServicesAndPicksTheStoredLevel) {
    RegisterAll();
    sg::test::TempDir dir;
    // Declared before the engine, which is given a pointer to it: locals are destroyed in reverse
    // order, so the storage outlives its user.
    sg::DataStorage storage(sg::PosixFileSystem::Instance(), sg::DataFolder(dir.Path()));
    sg::Engine engine;
    engine.ProjectContainer().Bind<sg::DataStorage>(&storage);
    sg::SceneLoader& loader = sg::SceneLoader::Install(engine, ContentDir());
    ASSERT_GE(loader.sceneCountInBuildSettings(), 2);
    loader.LoadScene(0);
    auto* manager = engine.FindObjectOfType<Foundation::SceneManager>();
    auto* store = engine.FindObjectOfType<Foundation::DataMainManager>();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(store, nullptr);
    // The manager must be in the persistent scene to survive the change of level; its pointer is
    // used again after that change.
    EXPECT_TRUE(engine.IsPersistent(manager->scene()));
    EXPECT_EQ(store->scene(), manager->scene());
    auto* cover = engine.FindObjectOfType<sg::Image>();
    ASSERT_NE(cover, nullptr);
    EXPECT_FLOAT_EQ(cover->color.a, 0);

    // That is 180 frames, enough for the fade out, the load and the fade in to finish.
    engine.Run(60 * 3);  // a fresh save: level 1
    EXPECT_EQ(loader.activeSceneBuildIndex(), 1);
    EXPECT_FALSE(manager->IsLoading());
    EXPECT_FLOAT_EQ(cover->color.a, 0);  // faded in and out again
    // A second root would mean that loading the level had added another persistent object beside
    // the services.
    EXPECT_EQ(engine.PersistentScene().Roots().size(), 1u);
}

}  // namespace
