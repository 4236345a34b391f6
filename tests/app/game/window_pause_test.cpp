// The window's pause over a shipped level: play stops under the pause panel and goes on once it
// is taken away; pausing again shows the same panel.
#include "app/game/window_pause.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "foundation/core/scene_state.h"
#include "game/spider/pl_main.h"
#include "game/spider/pl_man.h"
#include "game/world/flying_object_manager.h"
#include "tests/app/game/game_run.h"
#include "tests/support/temp_dir.h"

namespace sg::test {
namespace {

// Counts the frames the level's own state passes on to its observers.
struct FrameProbe : Foundation::IObserverBase, Foundation::IOnUpdate {
    int frames = 0;
    void Do(float) override { ++frames; }
};

std::vector<sg::Canvas*> Panels(sg::Engine& engine) {
    std::vector<sg::Canvas*> all, panels;
    engine.FindObjectsOfType(all, true);
    for (sg::Canvas* c : all)
        if (c->gameObject()->name == "PausePanel") panels.push_back(c);
    return panels;
}

TEST(WindowPause, StopsPlayUnderItsPanelAndGoesOnWhenTakenAway) {
    sg::test::TempDir dir;
    GameRun run(dir.Path(), 3);
    for (int i = 0; i < 600 && run.loader->activeSceneName() != "Level3"; ++i) run.Play(0, 1.0 / 60);
    run.Play(0, 4);  // the autoplayer is on its way
    Foundation::SceneState* play = nullptr;
    std::vector<Foundation::SceneState*> states;
    run.engine->FindObjectsOfType(states);
    for (auto* st : states)
        if (st->gameObject()->name == "Play") play = st;
    ASSERT_NE(play, nullptr);
    FrameProbe probe;
    Foundation::ObserverHandlePtr handle;
    play->OnUpdate().Add(handle, &probe);
    run.Play(0, 0.5);
    ASSERT_GT(probe.frames, 20) << "the level's state does not update in play";

    silkgrove::WindowPause pause;
    ASSERT_TRUE(pause.Pause(*run.engine));
    EXPECT_TRUE(pause.showsPanel(*run.engine));
    ASSERT_EQ(Panels(*run.engine).size(), 1u);
    EXPECT_TRUE(Panels(*run.engine)[0]->isActiveAndEnabled());
    probe.frames = 0;
    run.Play(0, 2);
    EXPECT_EQ(probe.frames, 0) << "play updated under the pause";

    pause.Resume(*run.engine);
    EXPECT_FALSE(pause.paused(*run.engine));
    EXPECT_FALSE(Panels(*run.engine)[0]->isActiveAndEnabled());
    run.Play(0, 0.5);
    EXPECT_GT(probe.frames, 20) << "play did not go on";

    ASSERT_TRUE(pause.Pause(*run.engine));
    EXPECT_EQ(Panels(*run.engine).size(), 1u) << "a second panel";
    EXPECT_TRUE(Panels(*run.engine)[0]->isActiveAndEnabled());
    pause.Resume(*run.engine);
    if (handle && handle->List) play->OnUpdate().Remove(*handle);
}

// Where everything of the level stands: the game's clock, the spider, each flying creature.
struct Snapshot {
    double time = 0;
    sg::Vector3 spider;
    std::vector<sg::Vector3> fliers;
};
Snapshot Take(sg::Engine& engine) {
    Snapshot s;
    s.time = engine.time().time;
    if (auto* spider = engine.FindObjectOfType<silkgrove::PL_Main>())
        s.spider = (spider->pl_Man ? spider->pl_Man->transform() : spider->transform())->position();
    if (auto* flying = engine.FindObjectOfType<silkgrove::FlyingObjectManager>())
        for (const auto& f : flying->SpawnedFlyingObjects())
            if (f.get()) s.fliers.push_back(f->transform()->position());
    return s;
}

// Under the pause nothing of the level moves: the clock stands, the spider keeps its place (not
// its last velocity), the creatures in flight hang where they were and the spawner adds none.
TEST(WindowPause, FreezesTheLevelAndItsClockUntilItGoesOn) {
    sg::test::TempDir dir;
    GameRun run(dir.Path(), 5);
    for (int i = 0; i < 600 && run.loader->activeSceneName() != "Level5"; ++i) run.Play(0, 1.0 / 60);
    run.Play(0, 0.2);
    ASSERT_NE(run.engine->FindObjectOfType<silkgrove::FlyingObjectManager>(), nullptr);
    ASSERT_NE(run.engine->FindObjectOfType<silkgrove::PL_Main>(), nullptr);
    // Into play, until the spider is on its way and creatures fly.
    const sg::Vector3 start = Take(*run.engine).spider;
    for (int i = 0; i < 60 * 30; ++i) {
        run.Play(0, 1.0 / 60);
        ASSERT_EQ(run.loader->activeSceneName(), "Level5");
        const Snapshot now = Take(*run.engine);
        if (!now.fliers.empty() && (now.spider - start).magnitude() > 0.5f) break;
    }
    const Snapshot before = Take(*run.engine);
    ASSERT_FALSE(before.fliers.empty()) << "no creatures in flight to watch";
    const float scale = run.engine->timeScale();

    silkgrove::WindowPause pause;
    ASSERT_TRUE(pause.Pause(*run.engine));
    run.Play(0, 4);  // longer than the spawner's period
    const Snapshot paused = Take(*run.engine);
    EXPECT_DOUBLE_EQ(paused.time, before.time) << "the game's clock ran under the pause";
    EXPECT_EQ(paused.spider, before.spider) << "the spider moved under the pause";
    ASSERT_EQ(paused.fliers.size(), before.fliers.size()) << "the spawner spawned under the pause";
    for (std::size_t i = 0; i < paused.fliers.size(); ++i)
        EXPECT_EQ(paused.fliers[i], before.fliers[i]) << "creature " << i << " flew on under the pause";

    pause.Resume(*run.engine);
    EXPECT_EQ(run.engine->timeScale(), scale);
    run.Play(0, 1);
    const Snapshot after = Take(*run.engine);
    EXPECT_GT(after.time, before.time + 0.9);
    bool moved = after.fliers.size() != before.fliers.size();
    for (std::size_t i = 0; !moved && i < after.fliers.size(); ++i) moved = after.fliers[i] != before.fliers[i];
    EXPECT_TRUE(moved) << "the level did not go on";
}

}  // namespace
}  // namespace sg::test
