/*
 * Shows hint overlays above the game: hands that drag between points or trace a figure-eight,
 * marks that blink on a tap, and a target that flashes. Overlays with their own scene state push
 * it when shown and pop it when hidden, with one shared flag keeping the two in balance. World
 * points are turned into canvas points before anything moves. Motion comes either from a tween
 * sequence, killed before a new one replaces it, or from update calls that advance counters.
 */
#include "foundation/kit/hint_overlays.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/engine_error.h"
#include "engine/core/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_units.h"
#include "engine/ui/ui_tweens.h"

namespace Foundation {

// --- shared ---

void OverlayRules::ShowState(ISceneState* state) {
    // A second call while shown is ignored, so one pop is enough to undo the push. A null state
    // leaves isShow false, and the matching hide then does nothing.
    if (isShow || !state) return;
    sceneStateManager->Push(state);
    isShow = true;
}

// Must get the same state that was given to ShowState, because the flag records that something was
// pushed but not what.
void OverlayRules::HideState(ISceneState* state) {
    if (!isShow || !state) return;
    sceneStateManager->Pop(state);
    isShow = false;
}

sg::Vector2 OverlayRules::CanvasPoint(sg::Engine& engine, sg::Ref<sg::Camera>& camera,
                                      const sg::Canvas* canvas, sg::Vector3 posMir) const {
    // The camera is looked up again when the reference is empty, so an overlay that woke before a
    // main camera existed still works on a later call.
    if (!camera) camera.Reset(sg::Camera::main(engine));
    if (!camera || !canvas) throw sg::EngineError("a hint overlay needs a main camera and a canvas");
    return sg::CanvasPointFromWorld(*canvas, *camera, posMir);
}

namespace {

// The overlay's state and canvas: the first among its children.
template <class M>
void FindStateAndCanvas(M& m) {
    // A state assigned in the scene wins over the search. This is a template because it needs the
    // members of each overlay by name.
    if (!m.StateChoiceUI)
        m.StateChoiceUI.Reset(m.gameObject()->template GetComponentInChildren<SceneState>(true));
    m._canvas.Reset(m.gameObject()->template GetComponentInChildren<sg::Canvas>(true));
    m._mainCamera.Reset(sg::Camera::main(m.engine()));
}

// One move of `hand` from p1 (at once) to p2.
sg::Tween Drag(sg::RectTransform* hand, sg::Vector2 p1, sg::Vector2 p2, float seconds) {
    return sg::Tweens::AnchorPos(hand, p2, seconds).From(p1);
}

// Step 1 before step 2 of a blinking mark, with delta time dt.
void CountSeconds(float& secs, sg::GameObject* mark, float dt) {
    // Zero or less means that no countdown is running. With 0.5 s left and steps of 0.3 s, the
    // first step leaves 0.2 and the second passes zero and hides the mark.
    if (secs <= 0.0f) return;
    secs -= dt;
    if (secs <= 0.0f && mark) mark->SetActive(false);
}
// Counts whole updates down and shows the mark when it reaches 0, then hands over to the seconds
// countdown. After a tap sets 2, the first update leaves 1 and the second shows the mark. With
// `hide` at 0 no countdown starts and the mark stays on until the next tap.
void CountUpdates(int& updates, float& secs, sg::GameObject* mark, float hide) {
    if (updates <= 0) return;
    if (--updates == 0) {
        if (mark) mark->SetActive(true);
        secs = hide;
    }
}
// Hiding the mark for two updates makes a repeated tap blink even if the mark was already on. The
// -1 cancels a hide still pending from the tap before.
void Tap(int& updates, float& secs, sg::GameObject* mark) {
    if (mark) mark->SetActive(false);
    updates = 2;
    secs = -1.0f;
}

}  // namespace

// --- choice ---

void ChoiceUIManager::Fields(sg::FieldVisitor& v) {
    v.Field("StateChoiceUI", StateChoiceUI);
    v.Field("ui_hand", ui_hand);
    v.Field("dur", dur).Min(0);
    v.Field("rect1", rect1);
    v.Field("rect2", rect2);
}

void ChoiceUIManager::Awake() {
    FindStateAndCanvas(*this);
    if (rect1) image1.Reset(rect1->gameObject()->GetComponent<sg::Image>());
    if (rect2) image2.Reset(rect2->gameObject()->GetComponent<sg::Image>());
}

void ChoiceUIManager::ShowMove(sg::Vector3 posMir1, sg::Vector3 posMir2, const std::string& sprite1,
                               const std::string& sprite2) {
    // Both points are worked out before anything is changed, so if CanvasPoint throws, the hint
    // already on screen stays as it was.
    const sg::Vector2 p1 = CanvasPoint(engine(), _mainCamera, _canvas.get(), posMir1);
    const sg::Vector2 p2 = CanvasPoint(engine(), _mainCamera, _canvas.get(), posMir2);
    if (image1) image1->sprite = sprite1;
    if (image2) image2->sprite = sprite2;
    if (rect1) rect1->SetAnchoredPosition(p1);
    if (rect2) rect2->SetAnchoredPosition(p2);
    mySequence.Kill();
    mySequence = sg::Tweens::CreateSequence(this);
    // The hand goes to p2 and glides back, so one loop lasts twice `dur`.
    mySequence.Append(Drag(ui_hand.get(), p1, p2, dur))
        .Append(sg::Tweens::AnchorPos(ui_hand.get(), p1, dur))
        .SetLoops(-1)
        .SetUpdate(true);
    // Does nothing when the overlay is already up, so calling ShowMove again just swaps the points
    // and sprites.
    ShowState(StateChoiceUI.get());
}

void ChoiceUIManager::OneMove(sg::Vector3 posMir1, sg::Vector3 posMir2, float durThis) {
    const sg::Vector2 p1 = CanvasPoint(engine(), _mainCamera, _canvas.get(), posMir1);
    const sg::Vector2 p2 = CanvasPoint(engine(), _mainCamera, _canvas.get(), posMir2);
    if (rect1) rect1->gameObject()->SetActive(false);
    if (rect2) rect2->gameObject()->SetActive(false);
    ShowState(StateChoiceUI.get());
    // A looping sequence from ShowMove would otherwise go on pulling the same hand.
    mySequence.Kill();
    mySequence = sg::Tweens::CreateSequence(this);
    // Runs once and then calls HideMove, so the caller need not close the overlay.
    mySequence.Append(Drag(ui_hand.get(), p1, p2, durThis))
        .AppendCallback<&ChoiceUIManager::HideMove>(this)
        .SetUpdate(true);
}

void ChoiceUIManager::HideMove() {
    if (!isShow) return;
    // ShowMove loops without end, so the sequence has to be killed here or it would keep moving a
    // hand that is no longer shown.
    mySequence.Kill();
    HideState(StateChoiceUI.get());
}

// --- drag between two points ---

void MoveTargetUIManager::Fields(sg::FieldVisitor& v) {
    v.Field("StateChoiceUI", StateChoiceUI);
    v.Field("ui_hand", ui_hand);
    v.Field("dur", dur).Min(0);
}

void MoveTargetUIManager::Awake() {
    FindStateAndCanvas(*this);
}

void MoveTargetUIManager::ShowMove(sg::Vector3 posMir1, sg::Vector3 posMir2) {
    const sg::Vector2 p1 = CanvasPoint(engine(), _mainCamera, _canvas.get(), posMir1);
    const sg::Vector2 p2 = CanvasPoint(engine(), _mainCamera, _canvas.get(), posMir2);
    mySequence.Kill();
    mySequence = sg::Tweens::CreateSequence(this);
    // The hand rests at p2 for 0.5 s and then jumps back to p1 for the next loop, unlike the
    // choice overlay, where it glides back. With `dur` at 1 a loop takes 1.5 s.
    mySequence.Append(Drag(ui_hand.get(), p1, p2, dur)).AppendInterval(0.5f).SetLoops(-1).SetUpdate(true);
    ShowState(StateChoiceUI.get());
}

void MoveTargetUIManager::HideMove() {
    if (!isShow) return;
    mySequence.Kill();
    HideState(StateChoiceUI.get());
}

// --- figure-eight ---

void Move8UIManager::Fields(sg::FieldVisitor& v) {
    v.Field("StateMoveUI", StateMoveUI);
    v.Field("speed", speed);
    v.Field("h", h);
    v.Field("w", w);
    v.Field("RT_hand", RT_hand);
}

void Move8UIManager::OnEnable() {
    // The override replaces the service's own OnEnable, so that one has to be called explicitly.
    AbstractService<Move8UIManager>::OnEnable();
    // Observes the overlay's own state and not the scene's, so the hand moves on that state's
    // updates.
    if (StateMoveUI) Observe<IOnUpdate>(StateMoveUI->OnUpdate());
}

void Move8UIManager::Do(float timeDelta) {
    if (!isShow) return;
    // The phase is not reset here, so after a pause the hand goes on from where it stopped.
    t += timeDelta * speed;
    // The doubled angle in y makes the eight: t = 0 gives (w, 0), a quarter of pi gives about
    // (0.71w, 0.5h), and half of pi crosses the centre. The path is 2w wide and h high.
    if (RT_hand) RT_hand->SetAnchoredPosition({w * std::cos(t), 0.5f * h * std::sin(2.0f * t)});
}

// --- blinking marks ---

void OneTapUIManager::Fields(sg::FieldVisitor& v) {
    v.Field("StateOneTapUI", StateOneTapUI);
    v.Field("GOB_tapL", GOB_tapL);
    v.Field("GOB_tapR", GOB_tapR);
    v.Field("Hide_acrossSec", Hide_acrossSec).Min(0);
}

void OneTapUIManager::Inject(sg::Injector& in) {
    // Both are required: OnEnable follows sceneState without a check, so injection must come
    // first.
    in.Require(sceneStateManager);
    in.Require(sceneState);
}

void OneTapUIManager::OnEnable() {
    AbstractService<OneTapUIManager>::OnEnable();
    Observe<IOnUpdate>(sceneState->OnUpdate());
}

void OneTapUIManager::Start() {
    if (GOB_tapL) GOB_tapL->SetActive(false);
    if (GOB_tapR) GOB_tapR->SetActive(false);
}

void OneTapUIManager::Tab_L() {
    Tap(Show_tapL_acrossUpdate, isNeedHide_L_acrossSec, GOB_tapL.get());
}

void OneTapUIManager::Tab_R() {
    Tap(Show_tapR_acrossUpdate, isNeedHide_R_acrossSec, GOB_tapR.get());
}

void OneTapUIManager::Do(float timeDelta) {
    // Seconds are counted before updates so that a mark switched on in this call is not charged
    // for the step that has just passed. In the other order, a 0.4 s step would hide a mark meant
    // to stay 0.3 s in the very call that showed it.
    CountSeconds(isNeedHide_L_acrossSec, GOB_tapL.get(), timeDelta);
    CountSeconds(isNeedHide_R_acrossSec, GOB_tapR.get(), timeDelta);
    CountUpdates(Show_tapL_acrossUpdate, isNeedHide_L_acrossSec, GOB_tapL.get(), Hide_acrossSec);
    CountUpdates(Show_tapR_acrossUpdate, isNeedHide_R_acrossSec, GOB_tapR.get(), Hide_acrossSec);
}

void TwoTapUIManager::Fields(sg::FieldVisitor& v) {
    v.Field("StateOneTapUI", StateOneTapUI);
    v.Field("GOBs_tap", GOBs_tap);
    v.Field("Hide_acrossSec", Hide_acrossSec).Min(0);
}

void TwoTapUIManager::Inject(sg::Injector& in) {
    in.Require(sceneStateManager);
    in.Require(sceneState);
}

void TwoTapUIManager::Awake() {
    // The two counter lists get one slot per mark, and Do reads them by the same index without a
    // range check, so they must be resized together if the marks ever change.
    countGOBs = static_cast<int>(GOBs_tap.size());
    Show_tap_acrossUpdate.assign(GOBs_tap.size(), 0);
    isNeedHide_acrossSec.assign(GOBs_tap.size(), 0.0f);
}

void TwoTapUIManager::OnEnable() {
    AbstractService<TwoTapUIManager>::OnEnable();
    Observe<IOnUpdate>(sceneState->OnUpdate());
}

void TwoTapUIManager::Start() {
    for (auto& g : GOBs_tap)
        if (g) g->SetActive(false);
}

void TwoTapUIManager::Tab(int nTab) {
    const auto i = static_cast<std::size_t>(nTab);
    // at() throws for an index out of range. A negative nTab becomes a huge unsigned number and
    // throws too, before any counter or mark is touched.
    Tap(Show_tap_acrossUpdate.at(i), isNeedHide_acrossSec.at(i), GOBs_tap.at(i).get());
}

void TwoTapUIManager::Do(float timeDelta) {
    // Unlike in OneTapUIManager, the counters stand still while the overlay is not shown, so a tap
    // made then blinks after it opens.
    if (!isShow) return;
    for (std::size_t i = 0; i < GOBs_tap.size(); ++i) {
        CountSeconds(isNeedHide_acrossSec[i], GOBs_tap[i].get(), timeDelta);
        CountUpdates(Show_tap_acrossUpdate[i], isNeedHide_acrossSec[i], GOBs_tap[i].get(), Hide_acrossSec);
    }
}

// --- tap target ---

void TapTargetUIManager::Fields(sg::FieldVisitor& v) {
    v.Field("StateTapUI", StateTapUI);
    v.Field("target", target);
    v.Field("SET_isWork", SET_isWork);
}

void TapTargetUIManager::Start() {
    // With SET_isWork off, the target keeps the visibility it has in the scene, and neither camera
    // nor canvas is looked up.
    if (!SET_isWork) return;
    if (target) target->gameObject()->SetActive(false);
    _mainCamera.Reset(sg::Camera::main(engine()));
    _canvas.Reset(gameObject()->GetComponentInChildren<sg::Canvas>(true));
}

void TapTargetUIManager::ShowTap() {
    if (SET_isWork) ShowState(StateTapUI.get());
}

void TapTargetUIManager::HideTap() {
    if (SET_isWork) HideState(StateTapUI.get());
}

void TapTargetUIManager::TargetOn() {
    if (target) target->gameObject()->SetActive(true);
}

void TapTargetUIManager::TargetOff() {
    if (target) target->gameObject()->SetActive(false);
}

void TapTargetUIManager::Tab(sg::Vector3 posMir) {
    if (!SET_isWork || !target) return;
    // The target is moved before it is switched on, so it does not appear for a moment at its old
    // place.
    target->SetAnchoredPosition(CanvasPoint(engine(), _mainCamera, _canvas.get(), posMir));
    TargetOn();
}

void TapTargetUIManager::Flash(sg::Vector2 posCanvas, float seconds) {
    if (!target) return;
    target->SetAnchoredPosition(posCanvas);
    // Kills the earlier flash, whose pending TargetOff would otherwise cut the new one short.
    mySequence.Kill();
    TargetOff();
    mySequence = sg::Tweens::CreateSequence(this);
    // The 0.01 s gap with the target off makes quick repeated taps visible as separate blinks. For
    // 0.4 s of showing, the sequence takes 0.41 s.
    mySequence.AppendInterval(0.01f)
        .AppendCallback<&TapTargetUIManager::TargetOn>(this)
        .AppendInterval(seconds)
        .AppendCallback<&TapTargetUIManager::TargetOff>(this);
}

void TapTargetUIManager::TabOne(sg::Vector2 posPIXEL) {
    if (!SET_isWork || !_canvas) return;
    // Converts screen pixels to canvas units: at a scale factor of 2, the pixel (300, 600) becomes
    // (150, 300).
    Flash(posPIXEL / _canvas->scaleFactor(), 0.4f);
}

// The vector type picks the overload: a Vector2 is taken as pixels, a Vector3 as a world point.
// This one goes through CanvasPoint and so throws without a canvas, where the pixel version just
// returns.
void TapTargetUIManager::TabOne(sg::Vector3 posMir) {
    if (!SET_isWork) return;
    Flash(CanvasPoint(engine(), _mainCamera, _canvas.get(), posMir), 0.5f);
}

}  // namespace Foundation
