#pragma once
// The tutorial hand service, bound as IHandManager. It draws on a screen-space canvas of its own
// (the first Canvas below it) and lives in a scene state of its own (the first SceneState below
// it, the hand UI state), pushed with the first hint shown and popped when the last one goes.
// Hand images are expected to be anchored at the lower-left corner of the hand canvas, so that
// canvas positions (pixels ÷ the canvas scale factor) land under the finger.
#include <vector>

#include "engine/core/object.h"
#include "engine/graphics/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "foundation/core/abstract_service.h"
#include "foundation/core/scene_state.h"
#include "foundation/core/scene_state_manager.h"
#include "foundation/hand/hand_manager_interface.h"

namespace Foundation {

class HandAnimation;
class HandInfinity;
class HandJoystick;
class HandFollow;
class HandPingPong;

class HandManager : public AbstractService<IHandManager>, public IHandManager {
public:
    static constexpr std::string_view kTypeName = "HandManager";
    // Authored: playback speed of the tap clip; how many tap hands are made at start (at least 1);
    // the template of one tap hand; the still hand image moved by the follow and ping-pong hands;
    // recording mode (the follow hand is switched on one second after start).
    float speed_anim = 1.5f;
    int countHandAnim = 1;
    sg::Ref<sg::GameObject> pref_handAnimation;
    sg::Ref<sg::RectTransform> handStatic;
    bool isForVideo_ShowFollow = false;

    // The hand UI state is pushed.
    bool isViewUI = false;
    // Idle tap hands, and tap hands in use (oldest first).
    std::vector<sg::Ref<HandAnimation>> handAnimS_store;
    std::vector<sg::Ref<HandAnimation>> handAnimS_activ;

    void Fields(sg::FieldVisitor& v) override;
    void Inject(sg::Injector& in) override { in.Require(sceneStateManager); }
    void Awake() override;
    void Start() override;

    float SPEED_ANIM() const override { return speed_anim; }
    int COUNT_HAND_ANIM() const override { return countHandAnim; }
    void TabMir(sg::Vector3 posMir, bool isOneTab) override;
    void TabPixel(sg::Vector2 posPIXEL, bool isOneTab) override;
    void TabCanvas(sg::Vector2 PosCANCAS, bool isOneTab) override;
    void End_handAnimation(HandAnimation* handAnimation) override;
    void TurnOff() override;
    void ShowInfinity() override;
    void HideInfinity() override;
    void ShowFollow() override;
    void HideFollow() override;
    void PingPongMir(sg::Vector3 pos1Mir, sg::Vector3 pos2Mir, float dur) override;
    void PingPongSwipeMir(sg::Vector3 pos1Mir, sg::Vector3 pos2Mir, float dur) override;
    void PingPongPixel(sg::Vector2 pos1PIXEL, sg::Vector2 pos2PIXEL, float dur) override;
    void PingPongCanvas(sg::Vector2 pos1CANCAS, sg::Vector2 pos2CANCAS, float dur) override;
    void PingPongEnd() override;
    void ShowJoystick() override;
    void HideJoystick() override;

    void PingPongSwipePixel(sg::Vector2 pos1PIXEL, sg::Vector2 pos2PIXEL, float dur);
    void PingPongSwipeCanvas(sg::Vector2 pos1CANCAS, sg::Vector2 pos2CANCAS, float dur);

    // The parts found at creation.
    sg::Canvas* Canvas() const { return myCanvas.get(); }
    SceneState* StateHandUI() const { return stateHandUI.get(); }
    HandInfinity* Infinity() const { return handInfinity.get(); }
    HandJoystick* Joystick() const { return handJoystick.get(); }
    HandFollow* Follow() const { return handFollow.get(); }
    HandPingPong* PingPong() const { return handPingPong.get(); }

private:
    void TurnOnUI();
    void Try_TurnOff();
    HandAnimation* GetNext_HandAnimation();
    sg::Vector2 MirToPixel(sg::Vector3 posMir);
    sg::Vector2 PixelToCanvas(sg::Vector2 posPIXEL) const;

    sg::Ref<ISceneStateManager> sceneStateManager;
    sg::Ref<sg::Camera> myCamera;
    sg::Ref<sg::Canvas> myCanvas;
    sg::Ref<SceneState> stateHandUI;
    sg::Ref<HandInfinity> handInfinity;
    sg::Ref<HandJoystick> handJoystick;
    sg::Ref<HandFollow> handFollow;
    sg::Ref<HandPingPong> handPingPong;
};

}  // namespace Foundation
