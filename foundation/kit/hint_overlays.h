#pragma once
// Gesture hint overlays: eight small services that draw hints on a screen-space canvas, each
// owning an overlay scene state that showing pushes and hiding pops (show while shown and hide
// while hidden do nothing). World points are projected by the main camera and divided by the
// overlay canvas's scale factor; hint images are anchored at the canvas's lower-left corner.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/graphics/camera.h"
#include "engine/tween/sequence.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "foundation/core/abstract_service.h"
#include "foundation/core/scene_state.h"
#include "foundation/core/scene_state_manager.h"

namespace Foundation {

// The show and hide rules every overlay shares.
class OverlayRules {
public:
    sg::Ref<ISceneStateManager> sceneStateManager;
    // The overlay state is on the stack.
    bool isShow = false;

protected:
    void ShowState(ISceneState* state);
    void HideState(ISceneState* state);
    // The canvas position of a world point; the camera is looked up once.
    sg::Vector2 CanvasPoint(sg::Engine& engine, sg::Ref<sg::Camera>& camera, const sg::Canvas* canvas,
                            sg::Vector3 posMir) const;
};

// A hand that drags between two pictures of a choice.
class ChoiceUIManager : public AbstractService<ChoiceUIManager>, public OverlayRules {
public:
    static constexpr std::string_view kTypeName = "ChoiceUIManager";
    sg::Ref<SceneState> StateChoiceUI;
    sg::Ref<sg::RectTransform> ui_hand;
    // Seconds of real time one leg of the drag takes.
    float dur = 0.5f;
    sg::Ref<sg::Camera> _mainCamera;
    sg::Ref<sg::Canvas> _canvas;
    sg::Ref<sg::RectTransform> rect1, rect2;
    sg::Ref<sg::Image> image1, image2;
    sg::Sequence mySequence;

    // Drags to and fro between the pictures `sprite1` at posMir1 and `sprite2` at posMir2.
    void ShowMove(sg::Vector3 posMir1, sg::Vector3 posMir2, const std::string& sprite1,
                  const std::string& sprite2);
    void HideMove();
    // One drag from posMir1 to posMir2 in `durThis` seconds without the pictures, then hides.
    void OneMove(sg::Vector3 posMir1, sg::Vector3 posMir2, float durThis);

    void Fields(sg::FieldVisitor& v) override;
    void Inject(sg::Injector& in) override { in.Require(sceneStateManager); }
    void Awake() override;
};

// A hand that drags between two world points, pausing 0.5 s after each drag.
class MoveTargetUIManager : public AbstractService<MoveTargetUIManager>, public OverlayRules {
public:
    static constexpr std::string_view kTypeName = "MoveTargetUIManager";
    sg::Ref<SceneState> StateChoiceUI;
    sg::Ref<sg::RectTransform> ui_hand;
    // Seconds of real time one drag takes.
    float dur = 0.5f;
    sg::Ref<sg::Camera> _mainCamera;
    sg::Ref<sg::Canvas> _canvas;
    sg::Sequence mySequence;

    void ShowMove(sg::Vector3 posMir1, sg::Vector3 posMir2);
    void HideMove();

    void Fields(sg::FieldVisitor& v) override;
    void Inject(sg::Injector& in) override { in.Require(sceneStateManager); }
    void Awake() override;
};

// A figure-eight loop of the hand, (w cos t, h/2 sin 2t), t advancing `speed` radians per second
// of game time while shown.
class Move8UIManager : public AbstractService<Move8UIManager>, public OverlayRules, public IOnUpdate {
public:
    static constexpr std::string_view kTypeName = "Move8UIManager";
    sg::Ref<SceneState> StateMoveUI;
    // Radians of the figure per second of the state's time.
    float speed = 2.5f;
    // Height and half width of the figure, canvas units.
    float h = 170.0f;
    float w = 225.0f;
    sg::Ref<sg::RectTransform> RT_hand;
    // Where the hand is along the figure, radians.
    float t = 0.0f;

    void ShowMove() { ShowState(StateMoveUI.get()); }
    void HideMove() { HideState(StateMoveUI.get()); }
    void Do(float timeDelta) override;

    void Fields(sg::FieldVisitor& v) override;
    void Inject(sg::Injector& in) override { in.Require(sceneStateManager); }
    void OnEnable() override;
};

// A plain move hint, shown from its first frame.
class MoveUIManager : public AbstractService<MoveUIManager>, public OverlayRules {
public:
    static constexpr std::string_view kTypeName = "MoveUIManager";
    sg::Ref<SceneState> StateMoveUI;
    void ShowMove() { ShowState(StateMoveUI.get()); }
    void HideMove() { HideState(StateMoveUI.get()); }
    void Fields(sg::FieldVisitor& v) override { v.Field("StateMoveUI", StateMoveUI); }
    void Inject(sg::Injector& in) override { in.Require(sceneStateManager); }
    void Start() override { ShowMove(); }
};

// A plain tap hint.
class TapUIManager : public AbstractService<TapUIManager>, public OverlayRules {
public:
    static constexpr std::string_view kTypeName = "TapUIManager";
    sg::Ref<SceneState> StateTapUI;
    void ShowTap() { ShowState(StateTapUI.get()); }
    void HideTap() { HideState(StateTapUI.get()); }
    void Fields(sg::FieldVisitor& v) override { v.Field("StateTapUI", StateTapUI); }
    void Inject(sg::Injector& in) override { in.Require(sceneStateManager); }
};

// A blinking mark: tapped, it goes off at once, comes on at the second update after and goes off
// again `hide` seconds later.
struct BlinkMark {
    // Updates until it comes on; seconds of the state's time until it goes off.
    int showAcrossUpdate = 0;
    float needHideAcrossSec = 0.0f;
};

// Left and right tap marks; they count down on every update of its scene state, shown or not.
class OneTapUIManager : public AbstractService<OneTapUIManager>, public OverlayRules, public IOnUpdate {
public:
    static constexpr std::string_view kTypeName = "OneTapUIManager";
    sg::Ref<SceneState> StateOneTapUI;
    sg::Ref<ISceneState> sceneState;
    sg::Ref<sg::GameObject> GOB_tapL, GOB_tapR;
    // Per mark: updates until it comes on, seconds of the state's time until it goes off.
    int Show_tapL_acrossUpdate = 0, Show_tapR_acrossUpdate = 0;
    float isNeedHide_L_acrossSec = 0.0f, isNeedHide_R_acrossSec = 0.0f;
    // Seconds of the state's time a mark stays on.
    float Hide_acrossSec = 0.4f;

    void ShowTap() { ShowState(StateOneTapUI.get()); }
    void HideTap() { HideState(StateOneTapUI.get()); }
    void Tab_L();
    void Tab_R();
    void Do(float timeDelta) override;

    void Fields(sg::FieldVisitor& v) override;
    void Inject(sg::Injector& in) override;
    void OnEnable() override;
    void Start() override;
};

// A row of tap marks; they count down only while shown.
class TwoTapUIManager : public AbstractService<TwoTapUIManager>, public OverlayRules, public IOnUpdate {
public:
    static constexpr std::string_view kTypeName = "TwoTapUIManager";
    sg::Ref<SceneState> StateOneTapUI;
    sg::Ref<ISceneState> sceneState;
    std::vector<sg::Ref<sg::GameObject>> GOBs_tap;
    std::vector<int> Show_tap_acrossUpdate;
    std::vector<float> isNeedHide_acrossSec;
    int countGOBs = 0;
    // Seconds of the state's time a mark stays on.
    float Hide_acrossSec = 0.5f;

    void ShowTap() { ShowState(StateOneTapUI.get()); }
    void HideTap() { HideState(StateOneTapUI.get()); }
    // `nTab` from 0 to countGOBs - 1.
    void Tab(int nTab);
    void Do(float timeDelta) override;

    void Fields(sg::FieldVisitor& v) override;
    void Inject(sg::Injector& in) override;
    void Awake() override;
    void OnEnable() override;
    void Start() override;
};

// A tap target placed on a point; every operation does nothing while SET_isWork is false.
class TapTargetUIManager : public AbstractService<TapTargetUIManager>, public OverlayRules {
public:
    static constexpr std::string_view kTypeName = "TapTargetUIManager";
    sg::Ref<SceneState> StateTapUI;
    sg::Ref<sg::RectTransform> target;
    sg::Ref<sg::Camera> _mainCamera;
    sg::Ref<sg::Canvas> _canvas;
    bool SET_isWork = true;
    sg::Sequence mySequence;

    void ShowTap();
    void HideTap();
    // Places the target on the world point; it stays until something switches it off.
    void Tab(sg::Vector3 posMir);
    // Flashes the target at a pixel point for 0.4 s.
    void TabOne(sg::Vector2 posPIXEL);
    // Flashes the target at a world point for 0.5 s.
    void TabOne(sg::Vector3 posMir);

    void Fields(sg::FieldVisitor& v) override;
    void Inject(sg::Injector& in) override { in.Require(sceneStateManager); }
    void Start() override;

private:
    void Flash(sg::Vector2 posCanvas, float seconds);
    void TargetOn();
    void TargetOff();
};

}  // namespace Foundation
