// The kit's showcase as `silkgrove --scene kit` plays it, driven by scripted keys with its demo
// switched off: each key runs its member once, and the members leave their marks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "engine/content/project_settings.h"
#include "engine/content/scene_file.h"
#include "engine/content/scene_loader.h"
#include "engine/io/data_storage.h"
#include "engine/physics/physics_world.h"
#include "engine/io/file_system.h"
#include "engine/ui/pointer.h"
#include "foundation/data/data_main_manager.h"
#include "foundation/data/register_components.h"
#include "foundation/input/register_components.h"
#include "foundation/kit/bullets.h"
#include "foundation/kit/clock_timer.h"
#include "foundation/kit/cubes.h"
#include "foundation/kit/effects.h"
#include "foundation/kit/hint_overlays.h"
#include "foundation/kit/kit_showcase.h"
#include "foundation/kit/passers.h"
#include "foundation/kit/small_kinds.h"
#include "foundation/kit/texts.h"
#include "foundation/kit/win_coin_manager.h"
#include "tests/support/temp_dir.h"
#include "tests/foundation/kit/kit_fixture.h"

namespace sg::test {
namespace {

// Without the variable the path is relative to the working directory, so the test then has to be
// started from the source root.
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
    // the project's fixed step and physics layers, as the executable sets them
    const sg::ProjectSettings project = sg::ProjectSettings::Load(ContentDir() / "project.json");
    project.Apply(engine);
    sg::PhysicsSettings layers = sg::PhysicsWorld::Of(engine).layers();
    layers.names = project.layerNames;
    layers.collisionMasks = project.collisionMasks;
    sg::PhysicsWorld::Of(engine).SetLayers(layers);
    sg::SceneLoader& loader = sg::SceneLoader::Install(engine, ContentDir());
    std::ifstream file(ContentDir() / "showcases" / "kit.json");
    const nlohmann::json doc = nlohmann::json::parse(file);
    sg::LoadSceneJson(loader.templates(), doc, "showcases/kit.json", "kit", -1, true);
    auto* show = engine.FindObjectOfType<KitShowcase>();
    ASSERT_NE(show, nullptr);
    show->demoStep = 0;
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            wall.Advance(1.0 / 60);
            engine.Tick(1.0f / 60);
        }
    };
    frames(1);
    // A passer where the explosion goes off, so that it has something to take.
    ASSERT_NE(show->passerManager, nullptr);
    show->passerManager->Creat()->transform()->SetPosition(show->playerView->position());
    frames(2);

    // What each member does that can be seen: something in play, shown or felt, counted before
    // and after its key.
    auto soft = [&] {
        int n = 0;
        for (auto t : haptics.played) n += t == sg::HapticTypes::SoftImpact;
        return n;
    };
    auto shown = [](const OverlayRules* o) { return o && o->isShow ? 1 : 0; };
    // `added` more of them after the key; a negative `added` means at least -added more; for a
    // hint (0 or 1) 0 means it switches to the other side
    struct Effect {
        int member;
        std::function<int()> count;
        int added;
    };
    const std::vector<Effect> effects = {
        {0, [&] { return static_cast<WinCoinManager*>(show->winCoinManager.get())->WinCoinFactory->NumActive(); }, 5},
        {1, [&] { return static_cast<EffectManager*>(show->effectManager.get())->DropWater_Factory->NumActive(); }, 1},
        {2, [&] { return static_cast<EffectManager*>(show->effectManager.get())->Toxic_Factory->NumActive(); }, 1},
        {3, [&] { return static_cast<int>(static_cast<TextManager*>(show->textManager.get())->ListText.size()); }, 1},
        {4, [&] { return static_cast<ClockTimerManager*>(show->clockTimerManager.get())->clockTimerFactory->NumActive(); }, 1},
        {5, soft, 1},
        {6, [&] { return static_cast<int>(static_cast<BulletManager*>(show->bulletManager.get())->ListActivBullet.size()); }, 1},
        {7, [&] { return static_cast<int>(static_cast<Bullet2Manager*>(show->bullet2Manager.get())->ListActivBullet2.size()); }, 1},
        {8, [&] { return static_cast<int>(static_cast<CubeManager*>(show->cubeManager.get())->ListCube.size()); }, 1},
        // the passer set beside the view zone and any the zones spawned around it
        {9, [&] { return static_cast<int>(static_cast<DeadManager*>(show->deadManager.get())->ListDead.size()); }, -1},
        {10, [&] { return shown(show->choiceUI.get()); }, 0},
        {11, [&] { return shown(show->moveTargetUI.get()); }, 0},
        {12, [&] { return shown(show->move8UI.get()); }, 0},
        {13, [&] { return shown(show->moveUI.get()); }, 0},  // shown from its first frame: the key hides it
        // 14 and 15, the one- and two-tap marks, have no overlay in the showcase scene yet: their
        // keys run and show nothing
        {16, [&] { return shown(show->tapTargetUI.get()); }, 0},
        {17, [&] { return shown(show->tapUI.get()); }, 0},
    };
    for (int m = 0; m < KitShowcase::kMemberCount; ++m) {
        SCOPED_TRACE(KitShowcase::MemberName(m));
        const Effect* effect = nullptr;
        for (const Effect& e : effects)
            if (e.member == m) effect = &e;
        const int before = effect ? effect->count() : 0;
        keys.TapKey(KitShowcase::MemberKey(m));
        keys.Idle(3);
        frames(2);
        if (effect) {
            const int after = effect->count();
            if (effect->added > 0)
                EXPECT_EQ(after - before, effect->added);
            else if (effect->added < 0)
                EXPECT_GE(after - before, -effect->added);
            else
                EXPECT_EQ(after, 1 - before);
        }
        frames(4);
    }
    for (int m = 0; m < KitShowcase::kMemberCount; ++m)
        EXPECT_EQ(show->triggered[m], 1) << KitShowcase::MemberName(m);
    EXPECT_GE(haptics.played.size(), 2u) << "the start selection and the fire burst's soft impact";
    EXPECT_TRUE(show->move8UI && show->move8UI->isShow) << "the figure-eight is shown";
    EXPECT_TRUE(show->cubeManager && show->cubeManager->cubeConfig());
    engine.SetWallClock(nullptr);
}

}  // namespace
}  // namespace sg::test
