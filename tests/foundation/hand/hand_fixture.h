#pragma once
// The tutorial hand as a level carries it: the hand manager above its canvas, whose scene state
// (the hand UI state) sits in a context of its own with the loop, the joystick ring, the follow
// and ping-pong hands and the still hand image below; a tap-hand template with a clip player of
// one 0.5 s clip; the state stack and the touch service beside it.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/transform_types.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/graphics/clip_player.h"
#include "engine/graphics/register_components.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register_components.h"
#include "foundation/core/register_components.h"
#include "foundation/core/scene_state_manager.h"
#include "foundation/core/small_components.h"
#include "foundation/hand/hand_animation.h"
#include "foundation/hand/hand_canvas.h"
#include "foundation/hand/hand_follow.h"
#include "foundation/hand/hand_infinity.h"
#include "foundation/hand/hand_joystick.h"
#include "foundation/hand/hand_manager.h"
#include "foundation/hand/hand_ping_pong.h"
#include "foundation/hand/register_components.h"
#include "foundation/input/touch_manager.h"

namespace sg::test {

using namespace Foundation;
using sg::Vector2;

struct HandOptions {
    int countHandAnim = 1;
    int screenWidth = 1080;  // the canvas is laid out for 1080 x 1920: scale = width / 1080
    int screenHeight = 1920;
};

class HandScene {
public:
    explicit HandScene(HandOptions o = {}) {
        // the tap hands are copies of a template: their types must be known to the registry
        sg::RegisterCoreComponents();
        sg::RegisterUiComponents();
        sg::RegisterGraphicsComponents();
        sg::RegisterContentTransform<sg::RectTransform>();
        Foundation::RegisterFoundationCoreComponents();
        Foundation::RegisterFoundationHandComponents();
        engine.SetWallClock(&wall);
        sg::Input::Of(engine).SetSource(&pointer);
        engine.screenWidth = o.screenWidth;
        engine.screenHeight = o.screenHeight;
        scene = &engine.CreateScene("hand");
        sg::Engine::Construction batch(engine);
        sg::GameObject* services = scene->CreateGameObject("services");
        states = services->AddComponent<SceneStateManager>();
        services->AddComponent<TouchManager>();

        sg::GameObject* tap = scene->CreateGameObject("TapTemplate");
        tap->SetActive(false);
        tap->AddComponent<sg::RectTransform>();
        tap->AddComponent<HandAnimation>();
        auto* clip = scene->CreateGameObject("Clip", tap->transform())->AddComponent<sg::ClipPlayer>();
        clip->clips = {"TapHand"};
        clip->clipLengths = {0.5f};

        sg::GameObject* root = scene->CreateGameObject("Hand");
        manager = root->AddComponent<HandManager>();
        manager->countHandAnim = o.countHandAnim;
        manager->pref_handAnimation = tap;
        sg::GameObject* ui = scene->CreateGameObject("HandUI", root->transform());
        ui->AddComponent<sg::ObjectContext>();
        handState = ui->AddComponent<SceneState>();
        handState->updateParentState = true;
        canvas = ui->AddComponent<sg::Canvas>();
        ui->AddComponent<HandCanvas>();

        infinity = Ui("Infinity", ui)->gameObject()->AddComponent<HandInfinity>();
        infinity->RT_hand = Ui("LoopHand", infinity->gameObject());
        joystick = Ui("Joystick", ui)->gameObject()->AddComponent<HandJoystick>();
        knob = Ui("Knob", joystick->gameObject());
        joystick->RT_Circl = knob;
        follow = scene->CreateGameObject("Follow", ui->transform())->AddComponent<HandFollow>();
        pingPong = scene->CreateGameObject("PingPong", ui->transform())->AddComponent<HandPingPong>();
        handStatic = Ui("Static", ui);
        handStatic->gameObject()->AddComponent<sg::Image>();
        manager->handStatic = handStatic;
        batch.Finish();
    }
    ~HandScene() { engine.SetWallClock(nullptr); }

    sg::RectTransform* Ui(const std::string& name, sg::GameObject* parent) {
        sg::GameObject* go = scene->CreateGameObject(name, parent->transform());
        auto* rt = go->AddComponent<sg::RectTransform>();
        rt->SetAnchors({0, 0}, {0, 0});
        return rt;
    }
    void Frame(float dt = 1.0f / 60.0f) {
        wall.Advance(dt);
        engine.Tick(dt);
    }
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) Frame(dt);
    }
    // True when the hand UI state is on the stack.
    bool HandStatePushed() const {
        for (int i = 0; i < states->Count(); ++i)
            if (states->StateAt(i) == handState) return true;
        return false;
    }
    bool Shows(sg::Component* c) const { return c->gameObject()->activeSelf(); }

    sg::ManualWallClock wall{1766470000.0};
    sg::ScriptedPointer pointer;
    sg::Engine engine;
    sg::Scene* scene = nullptr;
    SceneStateManager* states = nullptr;
    HandManager* manager = nullptr;
    SceneState* handState = nullptr;
    sg::Canvas* canvas = nullptr;
    HandInfinity* infinity = nullptr;
    HandJoystick* joystick = nullptr;
    sg::RectTransform* knob = nullptr;
    HandFollow* follow = nullptr;
    HandPingPong* pingPong = nullptr;
    sg::RectTransform* handStatic = nullptr;
};

inline void ExpectAt(sg::RectTransform* rt, Vector2 p, float tolerance = 1e-3f) {
    EXPECT_NEAR(rt->anchoredPosition().x, p.x, tolerance);
    EXPECT_NEAR(rt->anchoredPosition().y, p.y, tolerance);
}

}  // namespace sg::test
