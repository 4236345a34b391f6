/*
 * Pins down how a stored level number becomes a build index, then checks that SceneBegin_C loads
 * that scene when frames start to run. Below the scene count the level is its own index, with 1 as
 * the floor; from the count on the expected values follow 7 + (level - 7) % (count - 7). The last
 * test runs the component in an engine, with the level held by MemoryProgress and a fake scene
 * service that records the requested indices instead of loading anything.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "foundation/core/abstract_service.h"
#include "foundation/scenes/scene_begin_c.h"
#include "tests/support/memory_progress.h"

namespace {

using namespace Foundation;

struct TableRow {
    int level;
    int index;
};

TEST(SceneBeginTest, WorkedTableForABuildOfTwentyOneScenes) {
    // With 21 scenes the wrap has a period of 14: level 22 gives 7 + 15 % 14 = 8, level 34 gives 7
    // + 27 % 14 = 20, and 35 starts over at 7.
    for (TableRow row : {TableRow{1, 1}, {20, 20}, {21, 7}, {22, 8}, {34, 20}, {35, 7}})
        EXPECT_EQ(SceneBegin_C::LevelSceneIndex(row.level, 21), row.index) << "level " << row.level;
}

TEST(SceneBeginTest, EdgesOfTheLevelRange) {
    EXPECT_EQ(SceneBegin_C::LevelSceneIndex(20, 21), 20) << "count - 1 loads the last scene";
    EXPECT_EQ(SceneBegin_C::LevelSceneIndex(21, 21), 7) << "count loads build index 7";
    EXPECT_EQ(SceneBegin_C::LevelSceneIndex(0, 21), 1) << "never the start scene again";
    EXPECT_EQ(SceneBegin_C::LevelSceneIndex(-5, 21), 1);
    // The largest int must not overflow on the way: 2147483640 % 14 is 8, so the index is 15.
    EXPECT_EQ(SceneBegin_C::LevelSceneIndex(2147483647, 21), 7 + (2147483647 - 7) % 14);
    EXPECT_EQ(SceneBegin_C::LevelSceneIndex(9, 8), 7) << "eight scenes: only the last one repeats";
    EXPECT_EQ(SceneBegin_C::LevelSceneIndex(9, 5), 4) << "too few scenes to wrap: the last one";
    for (int level = 1; level < 2000; ++level) {
        int i = SceneBegin_C::LevelSceneIndex(level, 21);
        ASSERT_TRUE(i >= 1 && i <= 20) << level;
    }
}

class FakeScenes : public AbstractService<ISceneManager>, public ISceneManager {
public:
    std::vector<int> loads;
    ObserverList<IOnBeginSceneLoad> a;
    ObserverList<IOnCurrentSceneUnload> b;
    ObserverList<IOnSceneLoadProgress> c;
    ObserverList<IOnEndSceneLoad> d;
    IObserverList<IOnBeginSceneLoad>& OnBeginSceneLoad() override { return a; }
    IObserverList<IOnCurrentSceneUnload>& OnCurrentSceneUnload() override { return b; }
    IObserverList<IOnSceneLoadProgress>& OnSceneLoadProgress() override { return c; }
    IObserverList<IOnEndSceneLoad>& OnEndSceneLoad() override { return d; }
    void LoadSceneAsync(const std::string&) override {}
    void LoadSceneAsync(int n) override { loads.push_back(n); }
    // Mutable so that one test can shrink the build between two begin components.
    int count = 21;
    int GetCountScenes() const override { return count; }
};

TEST(SceneBeginTest, LoadsTheStoredLevelsSceneAtTheFirstFrame) {
    sg::Engine engine;
    auto& scene = engine.CreateScene("Start", 0);
    sg::Engine::Construction batch(engine);
    auto* services = scene.CreateGameObject("services");
    auto* data = services->AddComponent<sg::test::MemoryProgress>();
    auto* scenes = services->AddComponent<FakeScenes>();
    scene.CreateGameObject("begin")->AddComponent<SceneBegin_C>();
    batch.Finish();
    // Stored after the batch has finished, so the 8 expected below requires the level to be read
    // no earlier than the first tick.
    data->SetDataMain(DataMainPeremen::nLevel, std::int32_t{22}, false);
    EXPECT_TRUE(scenes->loads.empty());
    engine.Tick(0.02f);
    engine.Tick(0.02f);
    // Comparing the whole list also rules out a repeated load in the second frame.
    EXPECT_EQ(scenes->loads, std::vector<int>{8});

    // a build of the start scene alone: nothing to load (loading it again would loop), and a line says so
    auto* lone = scene.CreateGameObject("lone begin");
    sg::LogCapture log;
    scenes->count = 1;
    sg::Engine::Construction again(engine);
    lone->AddComponent<SceneBegin_C>();
    again.Finish();
    engine.Tick(0.02f);
    EXPECT_EQ(scenes->loads, std::vector<int>{8});
    EXPECT_TRUE(log.Contains(sg::LogLevel::Error, "no level scene"));
}

}  // namespace
