/*
 * Runs the real SceneManager, scene loader and JSON scene files together and checks the order,
 * timing and failure behaviour of a scene load. A load passes through a begin phase whose
 * observers may hold it up, the unload notice, progress reports, and an end phase. Start writes
 * the first scene and loads it; its Services object survives later loads, so the pointers the
 * fixture keeps to it stay usable while levels come and go. Small observer components record the
 * phases, fail in them or hold them open, and tests advance time by ticking the engine at 60
 * frames per second.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

#include "engine/content/scene_file.h"
#include "engine/content/scene_loader.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/register_components.h"
#include "foundation/scenes/loading_screen.h"
#include "foundation/scenes/register_components.h"
#include "foundation/scenes/scene_load_button.h"
#include "foundation/scenes/scene_load_button_int.h"
#include "foundation/scenes/scene_manager.h"
#include "tests/engine/content/not_scene_names.h"
#include "tests/support/temp_dir.h"

using namespace Foundation;

namespace {

// Records what the scene manager reports, with the frame it came in.
class LoadWatcher : public AbstractBehaviour, public IOnSceneLoadProgress, public IOnCurrentSceneUnload {
public:
    struct Report {
        std::int64_t frame;
        float progress;
    };
    std::vector<Report> progress;
    // The -1 values mean that no unload has been seen yet; tests use them to show that the phase
    // was not reached.
    std::int64_t unloadFrame = -1;
    double unloadTime = -1;
    float coverAlphaAtUnload = -1;
    sg::Ref<sg::Image> cover;

    // The field name must match the "cover" key in the JSON that Start builds, otherwise the
    // reference would not be filled from the scene.
    void Fields(sg::FieldVisitor& v) override { v.Field("cover", cover); }
    void Inject(sg::Injector& in) override { in.Require(manager); }
    // Subscribing on enable works because the service is injected first. Switching a component or
    // its object off ends its subscriptions, which later tests use to take a step out of the load.
    void OnEnable() override {
        Observe<IOnSceneLoadProgress>(manager->OnSceneLoadProgress());
        Observe<IOnCurrentSceneUnload>(manager->OnCurrentSceneUnload());
    }
    // The two Do overloads belong to different observer interfaces: the one with a float is
    // progress, the one without is the unload notice.
    void Do(float p) override { progress.push_back({engine().time().frameCount, p}); }
    void Do() override {
        unloadFrame = engine().time().frameCount;
        unloadTime = engine().time().unscaledTime;
        // The alpha is copied at this moment because the cover fades out again afterwards. Without
        // a cover the value stays at -1.
        coverAlphaAtUnload = cover ? cover->color.a : -1;
    }

private:
    sg::Ref<ISceneManager> manager;
};

// A begin-phase observer that fails.
class FailingStep : public AbstractBehaviour, public IOnBeginSceneLoad {
public:
    void Inject(sg::Injector& in) override { in.Require(manager); }
    void OnEnable() override { Observe<IOnBeginSceneLoad>(manager->OnBeginSceneLoad()); }
    // Throws before any handle exists, so the failure happens inside the call itself and not in a
    // later wait.
    CompletionHandle Do() override { throw std::runtime_error("step failed"); }

private:
    sg::Ref<ISceneManager> manager;
};

// A begin-phase step that completes when told to, and counts its calls.
class ManualStep : public AbstractBehaviour, public IOnBeginSceneLoad {
public:
    // The load stays in its begin phase until a test calls Complete on this source.
    CompletionSource source;
    int calls = 0;
    void Inject(sg::Injector& in) override { in.Require(manager); }
    void OnEnable() override { Observe<IOnBeginSceneLoad>(manager->OnBeginSceneLoad()); }
    CompletionHandle Do() override {
        ++calls;
        return source.Begin();
    }

private:
    sg::Ref<ISceneManager> manager;
};

// A temporary project folder with the subfolders the scene files go into.
class ContentFolder {
public:
    // The stream in Write does not create missing directories, so they have to exist before the
    // first file is written.
    ContentFolder() {
        std::filesystem::create_directories(root / "scenes");
        std::filesystem::create_directories(root / "templates");
    }
    void Write(const std::string& rel, const std::string& text) const {
        std::ofstream(root / rel, std::ios::binary | std::ios::trunc) << text;
    }
    // Must stay declared before root: members are initialised in declaration order, and root takes
    // its path from this one.
    sg::test::TempDir folder{"scenes"};
    std::filesystem::path root = folder.Path();
};

class SceneManagerTest : public ::testing::Test {
protected:
    // Component types are registered by name before any scene is loaded, because the JSON refers
    // to them by those strings.
    void SetUp() override {
        sg::RegisterCoreComponents();
        sg::RegisterUiComponents();
        RegisterFoundationScenesComponents();
        sg::ComponentRegistry::Register<LoadWatcher>("LoadWatcher");
        sg::ComponentRegistry::Register<FailingStep>("FailingStep");
        sg::ComponentRegistry::Register<ManualStep>("ManualStep");
        // The order of this list sets the build indices: Start is 0, Level1 is 1 and Level2 is 2.
        // The tests use names and indices interchangeably on that basis.
        dir.Write("project.json", R"({"scenes": ["Start", "Level1", "Level2"]})");
        // One button goes by name and the other by index, so both button components are covered by
        // a single level.
        dir.Write("scenes/Level1.json", R"({"objects": [
          {"name": "Next", "components": [{"type": "Button"}, {"type": "SceneLoadButton", "fields": {"SceneName": "Level2"}}]},
          {"name": "Home", "components": [{"type": "Button"}, {"type": "SceneLoadButton_int", "fields": {"n_SceneName": 0}}]}]})");
        dir.Write("scenes/Level2.json", R"({"objects": [{"name": "Level two"}]})");
    }
    // The start scene: the service (and what else is given) on a root kept across scenes.
    void Start(const std::string& extraComponents, const std::string& watcherCover = "null") {
        // Both arguments are pasted in as raw JSON: extraComponents has to begin with a comma, and
        // watcherCover is either null or a reference with its own quotes.
        dir.Write("scenes/Start.json",
                  R"({"objects": [{"name": "Services", "keepAcrossScenes": true, "components": [
            {"type": "SceneManager"}, {"type": "LoadWatcher", "fields": {"cover": )" +
                      watcherCover + "}}" + extraComponents + R"(],
          "children": [{"name": "Cover", "components": [{"type": "Image", "fields": {"color": [0, 0, 0, 0]}}]}]}]})");
        loader = &sg::SceneLoader::Install(engine, dir.root);
        loader->LoadScene(0);
        // The kept object lives in the persistent scene, not in the active one, and is its first
        // root here.
        sg::GameObject* services = engine.PersistentScene().Roots().front().get();
        manager = services->GetComponent<SceneManager>();
        watcher = services->GetComponent<LoadWatcher>();
        cover = services->transform()->Find("Cover")->gameObject()->GetComponent<sg::Image>();
    }
    void Frame() { engine.Tick(1 / 60.f); }

    // Declared before the engine, so it is destroyed after it and the files outlast everything
    // that may read them.
    ContentFolder dir;
    sg::Engine engine;
    // These pointers are null until a test calls Start.
    sg::SceneLoader* loader = nullptr;
    SceneManager* manager = nullptr;
    LoadWatcher* watcher = nullptr;
    sg::Image* cover = nullptr;
};

TEST_F(SceneManagerTest, WithoutObserversTheLoadStartsAtOnceAndProgressComesFromTheNextFrameOn) {
    Start("");
    EXPECT_EQ(manager->GetCountScenes(), 3);
    Frame();
    // The call below is made between two ticks, so it counts as part of the frame that has just
    // run.
    const std::int64_t called = engine.time().frameCount;
    manager->LoadSceneAsync(1);
    EXPECT_TRUE(loader->IsLoading());  // the engine's load began in the same frame
    EXPECT_EQ(watcher->unloadFrame, called);
    EXPECT_TRUE(watcher->progress.empty());
    Frame();
    ASSERT_EQ(watcher->progress.size(), 1u);
    EXPECT_EQ(watcher->progress[0].frame, called + 1);
    EXPECT_LT(watcher->progress[0].progress, 1.0f);
    Frame();
    ASSERT_EQ(watcher->progress.size(), 2u);  // once more in the frame the load is found done
    EXPECT_EQ(watcher->progress[1].frame, called + 2);
    EXPECT_FLOAT_EQ(watcher->progress[1].progress, 1.0f);
    EXPECT_EQ(loader->activeSceneName(), "Level1");
    EXPECT_FALSE(manager->IsLoading());
    // A few idle frames show that reporting stops once the load is done.
    engine.Run(3);
    EXPECT_EQ(watcher->progress.size(), 2u);
}

TEST_F(SceneManagerTest, TheLoadWaitsForTheCoverToFadeInAndTheEndPhaseForItToFadeOut) {
    // The loading screen and the watcher get the same image, so the watcher can read the alpha
    // that the fade has reached.
    Start(R"(, {"type": "LoadingScreen", "fields": {"image": "Services/Cover#Image"}})",
          "\"Services/Cover#Image\"");
    const double begun = engine.time().unscaledTime;
    manager->LoadSceneAsync("Level2");
    EXPECT_FALSE(loader->IsLoading());
    // The fade takes 1 s, or 60 frames, so at 57 frames it is still short of full cover and the
    // unload must not have happened.
    engine.Run(57);  // 0.95 s
    EXPECT_EQ(watcher->unloadFrame, -1);
    EXPECT_GT(cover->color.a, 0.5f);
    EXPECT_LT(cover->color.a, 1.0f);
    EXPECT_FALSE(loader->IsLoading());
    // This makes 63 frames, or 1.05 s, leaving a small margin for rounding in the summed frame
    // times.
    engine.Run(6);
    ASSERT_NE(watcher->unloadFrame, -1);
    EXPECT_GE(watcher->unloadTime - begun, 1.0 - 1e-6);
    EXPECT_FLOAT_EQ(watcher->coverAlphaAtUnload, 1.0f);
    // the load itself takes two frames; then the end phase fades the cover out over 1 s
    while (loader->IsLoading()) Frame();
    EXPECT_EQ(loader->activeSceneName(), "Level2");
    const double loaded = engine.time().unscaledTime;
    // 55 frames are about 0.92 s, still inside the fade-out; the 8 that follow bring it to 1.05 s.
    // The manager counts as loading until that fade is over, although the scene is already active.
    engine.Run(55);
    EXPECT_TRUE(manager->IsLoading());
    EXPECT_GT(cover->color.a, 0.0f);
    engine.Run(8);
    EXPECT_FALSE(manager->IsLoading());
    EXPECT_FLOAT_EQ(cover->color.a, 0.0f);
    EXPECT_GE(engine.time().unscaledTime - loaded, 1.0);
}

TEST_F(SceneManagerTest, ASecondLoadWhileOneRunsIsIgnoredWithALine) {
    Start(R"(, {"type": "LoadingScreen", "fields": {"image": "Services/Cover#Image"}})");
    sg::LogCapture log;
    manager->LoadSceneAsync(1);
    // Ten frames are about 0.17 s, well within the 1 s fade-in.
    engine.Run(10);
    manager->LoadSceneAsync(2);  // during the begin phase
    EXPECT_TRUE(log.Contains(sg::LogLevel::Warning, "a scene load is running"));
    while (watcher->progress.empty() || watcher->progress.back().progress < 1) Frame();
    // A progress of 1 marks the end of the loader's work, but the fade-out still holds the manager
    // busy, so this request is refused as well.
    manager->LoadSceneAsync(2);  // during the end phase
    EXPECT_EQ(log.Count(sg::LogLevel::Warning), 2);
    engine.Run(120);
    EXPECT_FALSE(manager->IsLoading());
    // The refused requests for Level2 are dropped, not queued: after two more seconds Level1 is
    // still the active scene.
    EXPECT_EQ(loader->activeSceneName(), "Level1");
    // and a load after the first has ended goes ahead
    manager->LoadSceneAsync(2);
    // Enough for 1 s of fade-in, the load itself and 1 s of fade-out.
    engine.Run(130);
    EXPECT_EQ(loader->activeSceneName(), "Level2");
}

TEST_F(SceneManagerTest, ALoadRunsOnWhileTheServiceIsSwitchedOffAndEndsWithItsObject) {
    Start(R"(, {"type": "LoadingScreen", "fields": {"image": "Services/Cover#Image"}})");
    sg::LogCapture log;
    manager->LoadSceneAsync(1);
    engine.Run(10);
    // the component alone switched off: its routine, the load, goes on and still refuses a second
    manager->SetEnabled(false);
    manager->LoadSceneAsync(2);
    EXPECT_EQ(log.Count(sg::LogLevel::Warning), 1);
    manager->SetEnabled(true);
    // About 3.3 s, longer than both fades and the load together, so the first load has ended
    // before the next part begins.
    engine.Run(200);
    EXPECT_EQ(loader->activeSceneName(), "Level1");
    EXPECT_FALSE(manager->IsLoading());
    // the object switched off: the load ends there, and the next one goes ahead
    manager->LoadSceneAsync(2);
    engine.Run(10);
    // Switching off the object, unlike the component, stops its routines. The running state has to
    // be cleared with them, or the request after this would be refused for good.
    manager->gameObject()->SetActive(false);
    manager->gameObject()->SetActive(true);
    EXPECT_FALSE(manager->IsLoading());
    manager->LoadSceneAsync(2);
    engine.Run(200);
    EXPECT_EQ(loader->activeSceneName(), "Level2");
    // Still the single warning from the first part, so the request made after the object came back
    // was accepted.
    EXPECT_EQ(log.Count(sg::LogLevel::Warning), 1);
}

TEST_F(SceneManagerTest, OnlyNamesOfTheSceneListAreLoaded) {
    Start("");
    // Both overloads are tried with values outside the scene list, and each must throw to the
    // caller.
    for (const char* name : sg::test::kNotSceneNames)
        EXPECT_THROW(manager->LoadSceneAsync(std::string(name)), sg::EngineError) << name;
    for (int index : sg::test::kNotSceneIndices)
        EXPECT_THROW(manager->LoadSceneAsync(index), sg::EngineError) << index;
    // A refused request must leave no running state behind, since that would block the valid loads
    // after it.
    EXPECT_FALSE(manager->IsLoading());
    EXPECT_FALSE(loader->IsLoading());
}

TEST_F(SceneManagerTest, SceneButtonsLoadTheirScenesWhenClicked) {
    Start("");
    manager->LoadSceneAsync(1);
    // Without a loading screen nothing holds up the phases, so two frames complete the load and
    // the third is spare.
    engine.Run(3);
    ASSERT_EQ(loader->activeSceneName(), "Level1");
    sg::Scene* level = engine.activeScene();
    sg::LogCapture log;
    // The first click starts the load at once, which is why the second one, in the same frame,
    // already meets a running load and gives the one warning.
    level->Find("Next")->GetComponent<sg::Button>()->Click();
    level->Find("Next")->GetComponent<sg::Button>()->Click();  // a double tap: one load
    EXPECT_EQ(log.Count(sg::LogLevel::Warning), 1);
    engine.Run(3);
    EXPECT_EQ(loader->activeSceneName(), "Level2");
    // Two loads with two reports each: one while loading and one at completion.
    EXPECT_EQ(watcher->progress.size(), 4u);

    manager->LoadSceneAsync("Level1");
    engine.Run(3);
    // The button is looked up in the active scene again, because the level pointer above belongs
    // to a scene that has since been unloaded.
    engine.activeScene()->Find("Home")->GetComponent<sg::Button>()->Click();
    engine.Run(3);
    EXPECT_EQ(loader->activeSceneBuildIndex(), 0);
    // the start scene again: still one kept service
    EXPECT_EQ(engine.PersistentScene().Roots().size(), 1u);
}

TEST_F(SceneManagerTest, ScenesWhoseButtonsNameNoSceneOfTheBuildAreRefused) {
    Start("");
    // One faulty component and the problem expected for it. The pointer names the field when a bad
    // value was written, and the component when the field is absent or the object lacks a Button.
    struct Case {
        const char* first;  // the object's first component
        const char* component;
        const char* pointer;
        const char* expected;
    };
    // One of these comes first on the object, so the component under test has index 1 in the
    // expected pointers.
    const char* button = R"({"type": "Button"})";
    const char* image = R"({"type": "Image"})";
    const Case cases[] = {
        {button, R"({"type": "SceneLoadButton", "fields": {"SceneName": "scenes/Level2.json"}})",
         "/objects/0/components/1/fields/SceneName",
         "expected the name of a scene of the build (Start, Level1, Level2)"},
        {button, R"({"type": "SceneLoadButton"})", "/objects/0/components/1", "not \"\""},
        {button, R"({"type": "SceneLoadButton_int", "fields": {"n_SceneName": 3}})",
         "/objects/0/components/1/fields/n_SceneName", "expected a value from 0 to 2, not 3"},
        // without a button its Awake would throw, and the half-built scene would stop there
        {image, R"({"type": "SceneLoadButton", "fields": {"SceneName": "Level1"}})",
         "/objects/0/components/1", "SceneLoadButton: expected a Button on the same object"},
        {image, R"({"type": "SceneLoadButton_int"})", "/objects/0/components/1",
         "SceneLoadButton_int: expected a Button"},
        // without a cover its first fade would throw out of the frame
        {image, R"({"type": "LoadingScreen"})", "/objects/0/components/1",
         "expected a reference to the Image"},
        {image, R"({"type": "LoadingScreen", "fields": {"image": null}})",
         "/objects/0/components/1/fields/image", "expected a reference to the Image"},
    };
    for (const auto& c : cases) {
        // The document is built in memory and parsed directly; scenes/X.json only serves as the
        // name passed to the parser.
        auto doc = nlohmann::json::parse(std::string(R"({"objects": [{"name": "B", "components": [)") +
                                         c.first + ", " + c.component + "]}]}");
        sg::ContentProblems problems;
        EXPECT_EQ(sg::SceneDocument::Parse(loader->templates(), doc, "scenes/X.json", problems), nullptr)
            << c.component;
        // Exactly one problem is required, and the assertion also guards the indexing below.
        ASSERT_EQ(problems.size(), 1u) << c.component;
        EXPECT_EQ(problems.All()[0].pointer, c.pointer) << c.component;
        EXPECT_NE(problems.All()[0].message.find(c.expected), std::string::npos) << problems.All()[0].message;
    }
}

TEST_F(SceneManagerTest, AnObserverThatFailsEndsTheRoutine) {
    Start(R"(, {"type": "FailingStep"})");
    // the routine runs at once up to its first wait, so the step's failure reaches the caller
    EXPECT_THROW(manager->LoadSceneAsync(1), std::runtime_error);
    engine.Run(3);
    EXPECT_EQ(watcher->unloadFrame, -1);  // the later phases did not run
    EXPECT_FALSE(loader->IsLoading());
    // The exception must clear the running state too, otherwise the later load would be refused
    // with a warning.
    EXPECT_FALSE(manager->IsLoading());
    // once the failing step is gone, loads go ahead again
    engine.PersistentScene().Roots().front()->GetComponent<FailingStep>()->SetEnabled(false);
    manager->LoadSceneAsync(1);
    engine.Run(3);
    EXPECT_EQ(loader->activeSceneName(), "Level1");
}

TEST_F(SceneManagerTest, AStepWhoseSubscriptionEndedWhileAnEarlierOneWorkedIsNotCalled) {
    Start(R"(, {"type": "ManualStep"})");
    // a second step on a root of its own, which goes away while the first one works
    sg::GameObject* other = engine.PersistentScene().CreateGameObject("Other");
    // Added after Services was set up, so it subscribes later and its turn comes after the first
    // step's.
    auto* second = other->AddComponent<ManualStep>();
    auto* first = engine.PersistentScene().Roots().front()->GetComponent<ManualStep>();
    manager->LoadSceneAsync(1);
    // The first step is called within LoadSceneAsync itself and then holds the phase open.
    EXPECT_EQ(first->calls, 1);
    Frame();
    // The subscription has to end while the first step is still pending; after Complete the second
    // one could already have been called.
    other->SetActive(false);
    first->source.Complete();
    engine.Run(4);
    EXPECT_EQ(second->calls, 0) << "its subscription ended before its turn";
    EXPECT_EQ(loader->activeSceneName(), "Level1");
}

}  // namespace
