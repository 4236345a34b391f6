#include "game/spider/pl_check_jump.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/di/container.h"
#include "engine/physics/box_collider.h"
#include "game/flow/game_manager.h"
#include "game/spider/pl_main.h"
#include "game/spider/pl_man.h"

namespace silkgrove {

namespace {
// Whether any object of `scene` carries a component registered as `typeName`. The tutorials sit
// above the spider, so the spider knows them by their registered name only.
bool SceneHasComponent(const sg::GameObject& object, std::string_view typeName) {
    for (const auto& c : object.Components())
        if (c->TypeName() == typeName) return true;
    for (sg::Transform* child : object.transform()->Children())
        if (SceneHasComponent(*child->gameObject(), typeName)) return true;
    return false;
}

// How far inside a part's end a landing that would overshoot it is set down: the body's radius,
// so the spider does not stand in the cap.
constexpr float kLandingInset = 0.1f;

// Keeps `local` (a point in the box's own frame) on the box's face along one axis: a point past an
// edge comes back to `inset` (local units) inside it; a point already on the face stays.
float KeptOnFace(float local, float centre, float half, float inset) {
    inset = std::min(inset, half);
    if (local > centre + half) return centre + half - inset;
    if (local < centre - half) return centre - half + inset;
    return local;
}

// The point of the part the aim hit that a landing at `landing` is kept on: a jump that grazes a
// part's corner would land past the part's end or side, beyond its cap or rail, where the spider
// can neither walk back nor aim. Only what lies past the hit box's face is drawn back.
sg::Vector3 KeptOnPart(const sg::RaycastHit& hit, sg::Vector3 landing) {
    const auto* box = dynamic_cast<const sg::BoxCollider*>(hit.collider);
    if (!box) return landing;
    const sg::Transform* t = box->transform();
    const sg::Vector3 scale = t->lossyScale();
    sg::Vector3 local = t->InverseTransformPoint(landing);
    const sg::Vector3 half = box->size * 0.5f;
    const auto inset = [](float s) { return std::fabs(s) > 1e-6f ? kLandingInset / std::fabs(s) : 0.0f; };
    local.x = KeptOnFace(local.x, box->center.x, std::fabs(half.x), inset(scale.x));
    local.y = KeptOnFace(local.y, box->center.y, std::fabs(half.y), inset(scale.y));
    const sg::Vector3 kept = t->TransformPoint(local);
    return {kept.x, kept.y, landing.z};
}
}  // namespace

void PL_CheckJump::Fields(sg::FieldVisitor& v) {
    v.Field("_visual", _visual);
    v.Field("_jumpDistance", _jumpDistance).Min(0);
}

void PL_CheckJump::Inject(sg::Injector& in) {
    in.Require(gameManager);
    in.Require(sceneState);
    in.Require(touchManager);
    in.Require(pl_Main);
    in.Require(swipeManager);
}

void PL_CheckJump::OnEnable() {
    AbstractBehaviour::OnEnable();
    Observe<Foundation::IOnSwipe>(swipeManager->OnSwipe());
    Observe<Foundation::IOnTouchBegin>(touchManager->OnTouchBegin());
    _maskTree = sg::PhysicsWorld::Of(engine()).layers().GetMask({"Tree"});
    // Only ever set to true here, so the tutorial mode, once found, outlasts a later enable.
    for (const auto& s : engine().Scenes())
        for (const auto& root : s->Roots())
            if (SceneHasComponent(*root, "TutorialManager2")) isTutorial = true;
}

void PL_CheckJump::Do(sg::Vector2 vectorSwipe) {
    FingerSwipe({vectorSwipe.x, vectorSwipe.y, 0});
}

void PL_CheckJump::Do(sg::Vector2, bool) {
    isFastRun = false;
}

sg::Vector3 PL_CheckJump::BodyPosition() const {
    PL_Man* man = pl_Main->pl_Man.get();
    return man ? man->transform()->position() : transform()->position();
}

bool PL_CheckJump::IsOverTree(sg::Vector3 from) {
    // Triggers count: the levels mark where the spider can stand beside a part, out to its
    // rails, with triggers on "Tree" behind the aiming plane, so that the spider can aim from
    // wherever it can walk.
    return sg::PhysicsWorld::Of(engine()).Raycast(from, {0, 0, -1}, hit, kProbeLength, _maskTree,
                                                  sg::QueryTriggerInteraction::Collide);
}

void PL_CheckJump::WantSwipe(sg::Vector3 vektor) {
    const sg::Vector3 p = BodyPosition();
    const sg::Vector3 n = vektor.normalized();
    // The branch continues ahead: the spider keeps walking. The probe starts 5 above the point
    // ahead of the spider, at the spider's own depth.
    if (IsOverTree(p + n * kProbeAhead + sg::Vector3(0, 0, kProbeStartZ))) return;
    FingerSwipe(vektor);
}

void PL_CheckJump::FingerSwipe(sg::Vector3 vektor) {
    const sg::Vector3 p = BodyPosition();
    if (!IsOverTree({p.x, p.y, kProbeStartZ})) return;
    sg::Vector3 d(vektor.x, vektor.y, 0);
    if (isTutorial) d = sg::Vector3(vektor.x, 0, 0);
    _rotationToEndPoint = sg::Quaternion::LookRotation(d, {0, 1, 0});
    const sg::Vector3 n = d.normalized();
    const sg::Vector3 start(p.x, p.y, kAimPlaneZ);
    if (sg::PhysicsWorld::Of(engine()).Raycast(start, n, hit, kMaxJumpLength, _maskTree)) {
        IsReadyForJump = true;
        WebDestination = hit.point;
        WebStartPos = start;
        WebLength = hit.distance;
        JumpDestination = KeptOnPart(hit, sg::Vector3(hit.point.x + n.x * JumpForwardOffset,
                                                      hit.point.y + n.y * JumpForwardOffset,
                                                      transform()->position().z));
        OnJumpReady.Invoke();
        return;
    }
    IsReadyForJump = false;
    JumpDestination = sg::Vector3();
    if (touchManager->IsTouchNow()) return;
    fastRun_diretion = n;
    isFastRun = true;
}

}  // namespace silkgrove
