#pragma once
// Jump aiming: a swipe, or the joystick at its rim at a branch's end, gives a direction in the
// tree's plane; a ray from the spider along it against the layer "Tree" finds the branch to jump
// to. A hit within reach stores the web's start, length and the landing point and raises
// OnJumpReady (the jump starts inside that call); a miss with no finger down starts a fast run
// in that direction until the next touch.
#include "engine/core/action.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics/physics_world.h"
#include "foundation/core/abstract_behaviour.h"
#include "foundation/core/scene_state.h"
#include "foundation/input/swipe_manager_interface.h"
#include "foundation/input/touch_manager_interface.h"

namespace sg {
class GameObject;
}

namespace silkgrove {

class GameManager;
class PL_Main;

class PL_CheckJump : public Foundation::AbstractBehaviour,
                     public Foundation::IOnSwipe,
                     public Foundation::IOnTouchBegin {
public:
    static constexpr std::string_view kTypeName = "PL_CheckJump";
    // Authored, read by nothing: the spider's visual object and a jump distance (world units).
    sg::Ref<sg::GameObject> _visual;
    float _jumpDistance = 3.0f;

    // The last aim hit a branch.
    bool IsReadyForJump = false;
    // World position where the spider lands: 0.15 beyond the hit, in the plane of this object.
    sg::Vector3 JumpDestination{};
    // World position where the aiming ray hit the branch.
    sg::Vector3 WebDestination{};
    // World position where the aiming ray started.
    sg::Vector3 WebStartPos{};
    // World units from the ray's start to the hit.
    float WebLength = 0.0f;
    // World units: how far beyond the hit the spider lands, and how far ahead of the start the
    // web begins.
    static constexpr float JumpForwardOffset = 0.15f;
    // Forward along the aim, up (0, 1, 0); all components 0 until the first aim.
    sg::Quaternion _rotationToEndPoint{0, 0, 0, 0};
    // Raised when an aim hits; the jump adds its handler at its first frame.
    sg::Action<> OnJumpReady;
    // The spider runs fast along fastRun_diretion (a unit vector) until the next touch begins.
    bool isFastRun = false;
    sg::Vector3 fastRun_diretion{};
    // The result of the last ray cast.
    sg::RaycastHit hit;

    // A jump request from the joystick's rim: aims only where no branch continues 0.35 ahead.
    void WantSwipe(sg::Vector3 vektor);
    // Aims along `vektor` (its length does not matter).
    void FingerSwipe(sg::Vector3 vektor);

    // A swipe, screen pixels (used directly as a world X-Y direction).
    void Do(sg::Vector2 vectorSwipe) override;
    // A touch began: any touch ends a fast run.
    void Do(sg::Vector2 posPixel, bool isUI) override;

    // The layer mask of "Tree", and whether the scene has a TutorialManager2 (both set when enabled).
    std::int32_t MaskTree() const { return _maskTree; }
    bool IsTutorial() const { return isTutorial; }

    void Fields(sg::FieldVisitor& v) override;
    void Inject(sg::Injector& in) override;
    void OnEnable() override;

    // World units: the reach of an aim, the probe ahead of the spider at the joystick's rim, the
    // plane the aiming ray runs in, and the on-tree ray (from z = 5 over 10 units toward -z).
    static constexpr float kMaxJumpLength = 15.0f;
    static constexpr float kProbeAhead = 0.35f;
    static constexpr float kAimPlaneZ = 0.285f;
    static constexpr float kProbeStartZ = 5.0f;
    static constexpr float kProbeLength = 10.0f;

private:
    // A ray from `from` toward -z over kProbeLength hits the tree (the on-tree test and the
    // probe ahead at the joystick's rim).
    bool IsOverTree(sg::Vector3 from);
    sg::Vector3 BodyPosition() const;

    sg::Ref<GameManager> gameManager;
    sg::Ref<Foundation::ISceneState> sceneState;
    sg::Ref<Foundation::ITouchManager> touchManager;
    sg::Ref<PL_Main> pl_Main;
    sg::Ref<Foundation::ISwipeManager> swipeManager;
    std::int32_t _maskTree = 0;
    bool isTutorial = false;
};

}  // namespace silkgrove
