/*
 * Checks how canvases follow a stack of scene states: pushing a state shows its canvas, popping
 * hides it, and an optional fade animator spreads the change over time. Each test builds its
 * objects inside a Construction batch and wires the public fields before Finish, since the
 * controllers have already acted on them when Finish returns. Visibility changes are checked
 * directly after Push and Pop, whereas being the topmost state, destruction and fades are checked
 * after engine ticks.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/graphics/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "foundation/core/canvas_controller.h"
#include "foundation/core/scene_state_manager.h"

namespace {

using namespace Foundation;

// A manager and states, each state with a canvas under its own context.
class CanvasTest : public ::testing::Test {
protected:
    // Plain pointers to objects that live in the scene; they are valid only while the fixture's
    // engine is.
    struct StateUi {
        SceneState* state;
        sg::Canvas* canvas;
        sg::CanvasGroup* group;
        CanvasController* controller;
        sg::GameObject* root;
    };

    CanvasTest() : scene(engine.CreateScene("ui")) {
        sg::Engine::Construction batch(engine);
        manager = scene.CreateGameObject("manager")->AddComponent<SceneStateManager>();
        batch.Finish();
    }

    // Builds a state with its canvas as a child object and does not push it. The animator, when
    // asked for, goes on the state's root, while the controller and group sit on the canvas
    // object.
    StateUi AddStateUi(const std::string& name, bool withFade = false) {
        sg::Engine::Construction batch(engine);
        StateUi ui{};
        ui.root = scene.CreateGameObject(name);
        ui.root->AddComponent<sg::ObjectContext>();
        ui.state = ui.root->AddComponent<SceneState>();
        if (withFade) ui.root->AddComponent<FadeCanvasAnimator>();
        auto* canvasObject = scene.CreateGameObject("canvas", ui.root->transform());
        ui.canvas = canvasObject->AddComponent<sg::Canvas>();
        ui.group = canvasObject->AddComponent<sg::CanvasGroup>();
        ui.controller = canvasObject->AddComponent<CanvasController>();
        // Must be set before Finish: the tests expect the canvas to be hidden as soon as this
        // function returns, with no tick.
        ui.controller->Canvas = ui.canvas;
        ui.controller->CanvasGroup = ui.group;
        batch.Finish();
        return ui;
    }

    sg::Engine engine;
    sg::Scene& scene;
    SceneStateManager* manager = nullptr;
};

TEST_F(CanvasTest, CanvasFollowsItsStateWithoutAnAnimator) {
    auto play = AddStateUi("play");
    EXPECT_EQ(play.group->alpha, 0.0f) << "a canvas starts hidden";
    EXPECT_FALSE(play.group->blocksRaycasts);
    // Cleared by hand so that the later true can only come from the controller.
    play.group->interactable = false;
    manager->Push(play.state);
    EXPECT_EQ(play.group->alpha, 1.0f);
    EXPECT_TRUE(play.group->blocksRaycasts);
    EXPECT_FALSE(play.group->interactable) << "interactable only once topmost";
    // The manager needs a frame to settle which state is on top.
    engine.Tick(0.02f);
    EXPECT_TRUE(play.group->interactable);
    auto overlay = AddStateUi("overlay");
    manager->Push(overlay.state);
    engine.Tick(0.02f);
    // The sorting order matches the place in the stack: 0 for the first state pushed, 1 for the
    // one above it.
    EXPECT_EQ(play.canvas->sortingOrder, 0);
    EXPECT_EQ(overlay.canvas->sortingOrder, 1) << "higher states draw over lower ones";
    EXPECT_TRUE(play.group->interactable) << "a covered canvas is left as it is";
    manager->Pop(overlay.state);
    // Without an animator the canvas hides inside Pop, so no tick is needed here.
    EXPECT_EQ(overlay.group->alpha, 0.0f);
    EXPECT_FALSE(overlay.group->blocksRaycasts);
}

TEST_F(CanvasTest, FadeAnimatorTweensAlphaOverItsDurations) {
    auto result = AddStateUi("result", true);
    manager->Push(result.state);
    EXPECT_EQ(result.group->alpha, 0.0f) << "the fade starts from the current alpha";
    // 25 ticks of 0.02 s make 0.5 s, which must fall inside the fade; the 30 after it bring the
    // total to 1.1 s, by which time it must be over.
    engine.Run(25, 0.02f);
    EXPECT_GT(result.group->alpha, 0.0f);
    EXPECT_LT(result.group->alpha, 1.0f);
    engine.Run(30, 0.02f);
    EXPECT_FLOAT_EQ(result.group->alpha, 1.0f);
    manager->Pop(result.state);
    engine.Run(55, 0.02f);
    EXPECT_FLOAT_EQ(result.group->alpha, 0.0f);
}

TEST_F(CanvasTest, ButtonsPushAStateAndPopTheirOwn) {
    auto play = AddStateUi("play");
    auto pause = AddStateUi("pause");
    sg::Engine::Construction batch(engine);
    auto* openObject = scene.CreateGameObject("open", play.canvas->transform());
    auto* open = openObject->AddComponent<sg::Button>();
    // The button to push is told its state here, before Finish. The pop button gets none and has
    // to work out its own from the canvas it sits under.
    openObject->AddComponent<PushStateButton>()->State = pause.state;
    auto* closeObject = scene.CreateGameObject("close", pause.canvas->transform());
    auto* close = closeObject->AddComponent<sg::Button>();
    closeObject->AddComponent<PopCurrentStateButton>();
    batch.Finish();
    manager->Push(play.state);
    engine.Tick(0.02f);
    // Calls the click directly, so no pointer or event system is involved. The state is visible at
    // once, but the manager's current state is read after a tick.
    open->Click();
    EXPECT_TRUE(pause.state->IsVisible());
    engine.Tick(0.02f);
    EXPECT_EQ(manager->CurrentState(), pause.state);
    close->Click();
    EXPECT_FALSE(pause.state->IsVisible());
    engine.Tick(0.02f);
    EXPECT_EQ(manager->CurrentState(), play.state);

    // Destroyed on their own, the components stop listening to the buttons that stay.
    engine.Destroy(openObject->GetComponent<PushStateButton>());
    engine.Destroy(closeObject->GetComponent<PopCurrentStateButton>());
    engine.Tick(0.02f);
    EXPECT_TRUE(open->onClick.Empty());
    EXPECT_TRUE(close->onClick.Empty());
    // A click with no listeners left must do nothing, so the pause state stays hidden.
    open->Click();
    EXPECT_FALSE(pause.state->IsVisible());
}

TEST_F(CanvasTest, EditorCameraIsRemovedAndItsCanvasDrawsAsAnOverlay) {
    // Built by hand instead of through AddStateUi, because the render mode and both camera fields
    // have to be set before Finish.
    sg::Engine::Construction batch(engine);
    auto* root = scene.CreateGameObject("edited");
    root->AddComponent<sg::ObjectContext>();
    root->AddComponent<SceneState>();
    auto* cam = scene.CreateGameObject("editorCamera")->AddComponent<sg::Camera>();
    auto* canvasObject = scene.CreateGameObject("canvas", root->transform());
    auto* canvas = canvasObject->AddComponent<sg::Canvas>();
    canvas->renderMode = sg::Canvas::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = cam;
    auto* c = canvasObject->AddComponent<CanvasController>();
    c->Canvas = canvas;
    c->CanvasGroup = canvasObject->AddComponent<sg::CanvasGroup>();
    c->EditorCamera = cam;
    batch.Finish();
    // Already switched to overlay when Finish returns, while the camera itself is still waiting to
    // be destroyed.
    EXPECT_EQ(canvas->renderMode, sg::Canvas::RenderMode::ScreenSpaceOverlay);
    // Ref turns false once its object is destroyed, so it can be tested after the tick where the
    // raw pointer could not.
    sg::Ref<sg::Camera> camRef(cam);
    engine.Tick(0.02f);
    EXPECT_FALSE(camRef) << "the editor camera goes at the end of the frame";
}

}  // namespace
