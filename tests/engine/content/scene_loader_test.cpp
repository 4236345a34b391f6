/*
 * Drives the scene loader against a project folder written afresh for every test, then checks what
 * the engine holds. The fixture writes a start scene with a root kept across scenes, a level whose
 * component needs what that root binds, and a level with an unknown component type. Loads run
 * either at once through LoadScene or over engine ticks through the operation LoadSceneAsync
 * returns. The failure tests compare the state before and after, since a refused scene must leave
 * nothing behind.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "content_fixture.h"
#include "engine/content/scene_loader.h"
#include "engine/core/log.h"
#include "tests/engine/content/not_scene_names.h"

using namespace sg;
using namespace sg::test;

namespace {

class SceneLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestComponents();
        Calls().clear();
        dir.WriteJson("project.json", ProjectJson());  // Start, Level1, Level2
        // Services goes to the persistent scene while Camera stays in Start, so Camera's reference
        // by name crosses from one scene to the other.
        dir.Write("scenes/Start.json", std::string(R"({"objects": [
          {"name": "Services", "keepAcrossScenes": true, "components": [{"type": "Settled"}, {"type": "Everything"}]},
          {"name": "Camera", "components": [{"type": "Everything", "fields": {"object": "Services"}}]}]})"));
        // Nothing in this file binds what Needy requires. The level loads only while the Services
        // root of Start is around.
        dir.Write("scenes/Level1.json",
                  std::string(R"({"objects": [{"name": "Level", "components": [{"type": "Needy"}]}]})"));
        dir.Write("scenes/Level2.json",
                  std::string(R"({"objects": [{"name": "Level", "components": [{"type": "Nope"}]}]})"));
    }
    ContentDir dir;
    Engine engine;
};

// Progress follows the two steps: 0 when asked for, 0.5 after the tick that reads, 1 after the
// tick that builds. Start stays active until the build is through.
TEST_F(SceneLoaderTest, AsyncLoadReadsInOneFrameBuildsInTheNextAndReplacesTheOpenScenes) {
    SceneLoader& loader = SceneLoader::Install(engine, dir.root);
    EXPECT_EQ(&SceneLoader::Install(engine, dir.root), &loader);
    EXPECT_EQ(loader.sceneCountInBuildSettings(), 3);
    loader.LoadScene(0);
    EXPECT_EQ(loader.activeSceneBuildIndex(), 0);
    EXPECT_EQ(loader.activeSceneName(), "Start");
    Scene& persistent = engine.PersistentScene();
    ASSERT_EQ(persistent.Roots().size(), 1u);
    GameObject* services = persistent.Roots()[0].get();
    EXPECT_EQ(services->name, "Services");

    auto op = loader.LoadSceneAsync("Level1");
    EXPECT_FLOAT_EQ(op->progress(), 0);
    EXPECT_FALSE(op->isDone());
    EXPECT_TRUE(loader.IsLoading());
    engine.Tick(1 / 60.f);
    EXPECT_FLOAT_EQ(op->progress(), 0.5f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(loader.activeSceneName(), "Start");
    engine.Tick(1 / 60.f);
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    EXPECT_FLOAT_EQ(op->progress(), 1);
    EXPECT_EQ(loader.activeSceneBuildIndex(), 1);
    EXPECT_EQ(loader.activeSceneName(), "Level1");
    // single mode: Start is gone, the kept root stays and still serves the new scene
    EXPECT_EQ(engine.Scenes().size(), 2u);
    EXPECT_EQ(engine.activeScene()->Find("Camera"), nullptr);
    EXPECT_EQ(persistent.Roots()[0].get(), services);
    // Needy got its pointer from the Settled on Services, which was loaded with Start and outlived
    // it.
    EXPECT_TRUE(engine.activeScene()->Find("Level")->GetComponent<Needy>()->settled);
}

// Start's file describes Services each time it is read, so its second load has to drop the new
// copy and point the new Camera at the old one.
TEST_F(SceneLoaderTest, LoadingTheStartSceneAgainKeepsOneCopyOfTheKeptRoot) {
    SceneLoader& loader = SceneLoader::Install(engine, dir.root);
    loader.LoadScene("Start");
    GameObject* services = engine.PersistentScene().Roots()[0].get();
    loader.LoadScene("Level1");
    Scene& again = loader.LoadScene("Start");
    ASSERT_EQ(engine.PersistentScene().Roots().size(), 1u);
    EXPECT_EQ(engine.PersistentScene().Roots()[0].get(), services);
    // the new Camera's reference reaches the copy that was kept
    EXPECT_EQ(again.Find("Camera")->GetComponent<Everything>()->object.get(), services);
}

TEST_F(SceneLoaderTest, OnlyNamesAndIndicesOfTheBuildAreAccepted) {
    SceneLoader& loader = SceneLoader::Install(engine, dir.root);
    // The throw comes from the call itself, not from a later tick, and no operation is left
    // queued: IsLoading stays false after all the refused calls.
    for (const char* name : sg::test::kNotSceneNames)
        EXPECT_THROW(loader.LoadSceneAsync(name), EngineError) << name;
    for (int index : sg::test::kNotSceneIndices)
        EXPECT_THROW(loader.LoadSceneAsync(index), EngineError) << index;
    EXPECT_FALSE(loader.IsLoading());
}

TEST_F(SceneLoaderTest, AWrongFileFailsTheOperationAndTheSceneStays) {
    SceneLoader& loader = SceneLoader::Install(engine, dir.root);
    Scene& start = loader.LoadScene(0);
    LogCapture log;
    // Index 2 is Level2, whose component type Nope is refused in the reading step, so one tick is
    // enough to finish this operation.
    auto bad = loader.LoadSceneAsync(2);
    auto good = loader.LoadSceneAsync(1);  // waits for the first
    engine.Tick(1 / 60.f);
    EXPECT_TRUE(bad->isDone());
    EXPECT_TRUE(bad->failed());
    // The message gives the file and the path inside its JSON: first object, first component, its
    // type.
    EXPECT_NE(bad->error().find("scenes/Level2.json: /objects/0/components/0/type"), std::string::npos)
        << bad->error();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Scene Level2 was not loaded"));
    EXPECT_EQ(engine.activeScene(), &start);
    EXPECT_FALSE(good->isDone());
    // The failed load does not block the queue. Level1 takes its own two frames, one to read and
    // one to build.
    engine.Run(2);
    EXPECT_TRUE(good->isDone());
    EXPECT_EQ(loader.activeSceneName(), "Level1");
}

TEST_F(SceneLoaderTest, ASceneThatNeedsAServiceNobodyBindsIsRefusedAndTheOpenSceneStays) {
    SceneLoader& loader = SceneLoader::Install(engine, dir.root);
    // This scene is made in code instead of loaded from Start, so no Services root exists to
    // satisfy Needy.
    Scene& open = engine.CreateScene("Open");
    engine.SetActiveScene(open);
    // A Ref reads as empty once its object is destroyed, so the check on it below shows that the
    // open scene kept its contents and not just its place as active scene.
    Ref<GameObject> kept(open.CreateGameObject("still here"));
    // Level1's Needy requires what the start scene's Services bind; they were never loaded.
    try {
        loader.LoadScene(1);
        // Reached only if LoadScene returned normally.
        FAIL() << "expected the load to be refused";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("Needy"), std::string::npos) << e.what();
    }
    EXPECT_EQ(engine.activeScene(), &open);
    EXPECT_TRUE(kept);
    for (const auto& s : engine.Scenes())
        EXPECT_NE(s->name(), "Level1") << "nothing of the refused scene is left";
}

// Stands last in the scene below, so that the objects before it are already awake when the load
// breaks.
class FailsToWake : public Component {
public:
    void Awake() override { throw EngineError("FailsToWake cannot wake"); }
};

TEST_F(SceneLoaderTest, ASceneWhoseWakeUpFailsPartWayIsUnloadedWhole) {
    // The type name must be registered before the scene is read. Otherwise the load would fail on
    // an unknown type and no object would wake.
    ComponentRegistry::Register<FailsToWake>("FailsToWake");
    dir.Write("scenes/Level2.json", std::string(R"({"objects": [
      {"name": "First", "components": [{"type": "Everything"}]},
      {"name": "Kept", "keepAcrossScenes": true, "components": [{"type": "Everything"}]},
      {"name": "Broken", "components": [{"type": "FailsToWake"}]}]})"));
    SceneLoader& loader = SceneLoader::Install(engine, dir.root);
    for (bool async : {false, true}) {
        // Each round starts from a loaded Start scene, whatever the failed load of the round
        // before left active.
        loader.LoadScene(0);
        // Start's own objects write to the journal too. Clearing it leaves only the entries of the
        // failing load.
        Calls().clear();
        if (async) {
            auto op = loader.LoadSceneAsync("Level2");
            engine.Tick(1 / 60.f);  // reads
            // An exception from Awake passes out of Tick as well as marking the operation failed,
            // unlike a wrong file, which is logged while Tick returns normally.
            EXPECT_THROW(engine.Tick(1 / 60.f), EngineError);
            EXPECT_TRUE(op->failed());
        } else {
            EXPECT_THROW(loader.LoadScene("Level2"), EngineError);
        }
        for (const auto& scene : engine.Scenes()) EXPECT_NE(scene->name(), "Level2") << "async " << async;
        // Kept is flagged to live across scenes, so unloading Level2 alone might miss it. It must
        // be gone from the persistent scene too.
        EXPECT_EQ(engine.PersistentScene().Find("Kept"), nullptr) << "async " << async;
        EXPECT_TRUE(engine.activeScene() == nullptr || engine.activeScene()->name() != "Level2");
        // what woke before the failure was taken down again
        for (const char* call : {"awake First", "awake Kept", "destroy First", "destroy Kept"})
            EXPECT_NE(std::find(Calls().begin(), Calls().end(), call), Calls().end())
                << call << " async " << async;
    }
}

}  // namespace
