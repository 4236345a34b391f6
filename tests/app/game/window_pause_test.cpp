// The window's pause over a shipped level: play stops under the pause panel and goes on once it
// is taken away; pausing again shows the same panel.
#include "app/game/window_pause.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/canvas.h"
#include "foundation/core/scene_state.h"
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

}  // namespace
}  // namespace sg::test
