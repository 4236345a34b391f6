// The kit's showcase as `silkgrove --scene kit` plays it, driven by scripted keys with its demo
// switched off: each key runs its member once, and the members leave their marks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/content/scene_file.h"
#include "engine/content/scene_loader.h"
#include "engine/io/data_storage.h"
#include "engine/io/file_system.h"
#include "engine/ui/pointer.h"
#include "foundation/data/data_main_manager.h"
#include "foundation/data/register_components.h"
#include "foundation/input/register_components.h"
#include "foundation/kit/kit_showcase.h"
#include "tests/engine/io/temp_dir.h"
#include "tests/foundation/kit/kit_fixture.h"

namespace silkgrove_test {
namespace {

std::filesystem::path ContentDir() {
    const char* source = std::getenv("SILKGROVE_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "content";
}

TEST(KitShowcaseTest, EachKeyRunsItsMemberOnce) {
    KitScene registry;  // registers the component types the file uses, but for these
    Foundation::RegisterFoundationDataComponents();
    Foundation::RegisterFoundationInputComponents();
    sg::test::TempDir dir;
    sg::DataStorage storage{sg::PosixFileSystem::Instance(), sg::DataFolder(dir.Path())};
    sg::RecordingHaptics haptics;
    sg::ManualWallClock wall{1766470000.0};
    sg::Engine engine;
    sg::ScriptedPointer keys;
    engine.ProjectContainer().Bind<sg::IHaptics>(&haptics);
    engine.ProjectContainer().Bind<sg::DataStorage>(&storage);
    engine.SetWallClock(&wall);
    sg::Input::Of(engine).SetSource(&keys);
    engine.screenWidth = 1080;
    engine.screenHeight = 1920;
    sg::SceneLoader& loader = sg::SceneLoader::Install(engine, ContentDir());
    std::ifstream file(ContentDir() / "showcases" / "kit.json");
    const nlohmann::json doc = nlohmann::json::parse(file);
    sg::LoadSceneJson(loader.templates(), doc, "showcases/kit.json", "kit", -1, true);
    auto* show = engine.FindObjectOfType<KitShowcase>();
    ASSERT_NE(show, nullptr);
    show->demoStep = 0;
    engine.Tick(1.0f / 60);
    for (int m = 0; m < KitShowcase::kMemberCount; ++m) {
        keys.TapKey(KitShowcase::MemberKey(m));
        keys.Idle(3);
    }
    for (int i = 0; i < 6 * KitShowcase::kMemberCount; ++i) {
        wall.Advance(1.0 / 60);
        engine.Tick(1.0f / 60);
    }
    for (int m = 0; m < KitShowcase::kMemberCount; ++m)
        EXPECT_EQ(show->triggered[m], 1) << KitShowcase::MemberName(m);
    EXPECT_GE(haptics.played.size(), 2u) << "the start selection and the fire burst's soft impact";
    EXPECT_TRUE(show->move8UI && show->move8UI->isShow) << "the figure-eight is shown";
    EXPECT_TRUE(show->cubeManager && show->cubeManager->cubeConfig());
    engine.SetWallClock(nullptr);
}

}  // namespace
}  // namespace silkgrove_test
