// The shipped content under content/: every file passes the validator, and the scenes load and
// play together.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/common/register_all.h"
#include "engine/content/scene_loader.h"
#include "engine/content/transform_types.h"
#include "engine/content/validate_content.h"
#include "engine/core/registry.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register_components.h"
#include "foundation/scenes/register_components.h"
#include "foundation/scenes/scene_manager.h"

namespace {

// Every component type the shipped content may use.
void RegisterAll() {
    sg::RegisterCoreComponents();
    sg::RegisterUiComponents();
    sg::RegisterContentTransform<sg::RectTransform>();
    Foundation::RegisterFoundationScenesComponents();
    silkgrove::RegisterAllComponents();  // the framework's and the game's folders too
}

std::filesystem::path ContentDir() {
    const char* root = std::getenv("SILKGROVE_SOURCE_DIR");
    return std::filesystem::path(root ? root : ".") / "content";
}

TEST(ShippedContent, EveryFilePassesTheValidator) {
    RegisterAll();
    ASSERT_TRUE(std::filesystem::exists(ContentDir() / "project.json")) << ContentDir();
    std::ostringstream out;
    EXPECT_EQ(sg::ValidateContent(ContentDir(), out), 0) << out.str();
}

TEST(ShippedContent, TheStartSceneKeepsItsServicesAndTheLevelsButtonsLoadScenes) {
    RegisterAll();
    sg::Engine engine;
    sg::SceneLoader& loader = sg::SceneLoader::Install(engine, ContentDir());
    ASSERT_GE(loader.sceneCountInBuildSettings(), 2);
    loader.LoadScene(0);
    auto* manager = engine.FindObjectOfType<Foundation::SceneManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(engine.IsPersistent(manager->scene()));
    auto* cover = engine.FindObjectOfType<sg::Image>();
    ASSERT_NE(cover, nullptr);
    EXPECT_FLOAT_EQ(cover->color.a, 0);

    manager->LoadSceneAsync("Level1");
    engine.Run(60 * 3);
    ASSERT_EQ(loader.activeSceneName(), "Level1");
    EXPECT_FALSE(manager->IsLoading());
    EXPECT_FLOAT_EQ(cover->color.a, 0);  // faded in and out again

    engine.activeScene()->Find("Canvas/Home")->GetComponent<sg::Button>()->Click();
    engine.Run(60 * 3);
    EXPECT_EQ(loader.activeSceneBuildIndex(), 0);
    EXPECT_EQ(engine.PersistentScene().Roots().size(), 1u);
}

}  // namespace
