/*
 * Checks the hint overlays (dragging hands, tap marks, a figure-eight hand) against a built scene
 * and simulated time. A test builds a fresh scene, calls an overlay's show, hide or tap method,
 * and advances time with Frame or Run. It then reads three kinds of result: how often the
 * overlay's state is on the state stack, where its hand or target stands in canvas units, and
 * which marks are active. Time adds up over a test, so an extra Frame or a longer Run shifts the
 * later checks.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/canvas_units.h"
#include "engine/ui/image.h"
#include "foundation/kit/hint_overlays.h"
#include "tests/foundation/kit/kit_fixture.h"

namespace sg::test {
namespace {

// The overlays, each above an overlay state of its own (in a context, with a canvas of scale 1).
struct OverlayScene : KitScene {
    OverlayScene() {
        Build([&] {
            sg::GameObject* c = Object("Choice");
            choice = c->AddComponent<ChoiceUIManager>();
            // This state is not assigned to the component, nor is the one for MoveTarget. The
            // tests read StateChoiceUI, which is found among the owner's children, so the state
            // must be built under its owner.
            SceneState* cs = OverlayState(c);
            choice->ui_hand.Reset(Ui("Hand", cs));
            choice->rect1.Reset(Ui("Pic1", cs));
            choice->rect2.Reset(Ui("Pic2", cs));
            choice->rect1->gameObject()->AddComponent<sg::Image>();
            choice->rect2->gameObject()->AddComponent<sg::Image>();

            sg::GameObject* m = Object("MoveTarget");
            moveTarget = m->AddComponent<MoveTargetUIManager>();
            moveTarget->ui_hand.Reset(Ui("Hand", OverlayState(m)));

            sg::GameObject* e = Object("Move8");
            move8 = e->AddComponent<Move8UIManager>();
            move8->StateMoveUI.Reset(OverlayState(e));
            move8->RT_hand.Reset(Ui("Hand", move8->StateMoveUI.get()));

            sg::GameObject* o = Object("OneTap", playState->gameObject());
            oneTap = o->AddComponent<OneTapUIManager>();
            oneTap->StateOneTapUI.Reset(OverlayState(o));
            oneTap->GOB_tapL.Reset(Object("L", o));
            oneTap->GOB_tapR.Reset(Object("R", o));

            sg::GameObject* t = Object("TwoTap", playState->gameObject());
            twoTap = t->AddComponent<TwoTapUIManager>();
            twoTap->StateOneTapUI.Reset(OverlayState(t));
            for (const char* n : {"A", "B", "C"}) twoTap->GOBs_tap.emplace_back(Object(n, t));

            sg::GameObject* g = Object("TapTarget");
            tapTarget = g->AddComponent<TapTargetUIManager>();
            tapTarget->StateTapUI.Reset(OverlayState(g));
            tapTarget->target.Reset(Ui("Target", tapTarget->StateTapUI.get()));
        });
        // One frame passes before any test body, so StateChoiceUI is already filled and the tap
        // marks are already off when a test first looks.
        Frame();
    }
    SceneState* OverlayState(sg::GameObject* owner) {
        sg::GameObject* s = Object(owner->name + "State", owner);
        s->AddComponent<sg::ObjectContext>();
        s->AddComponent<sg::Canvas>();
        auto* state = s->AddComponent<SceneState>();
        state->updateParentState = true;  // a hint over play lets play go on
        return state;
    }
    sg::RectTransform* Ui(const char* name, SceneState* state) {
        return UiObject(name, state->gameObject())->GetComponent<sg::RectTransform>();
    }
    // Counts entries instead of testing for presence, so a state pushed twice by two show calls
    // gives 2 and fails a check for 1.
    int Pushed(ISceneState* s) const {
        int n = 0;
        for (int i = 0; i < states->Count(); ++i) n += states->StateAt(i) == s;
        return n;
    }
    ChoiceUIManager* choice = nullptr;
    MoveTargetUIManager* moveTarget = nullptr;
    Move8UIManager* move8 = nullptr;
    OneTapUIManager* oneTap = nullptr;
    TwoTapUIManager* twoTap = nullptr;
    TapTargetUIManager* tapTarget = nullptr;
};

// Where the fixture's camera shows a world point on the canvas.
Vector2 CanvasOf(OverlayScene& k, Vector3 world) {
    // This uses the fixture's canvas, not the overlay's own, so the point matches an overlay
    // position only while both have the same scale. The scaled-canvas test divides by its factor
    // itself.
    return sg::CanvasPointFromWorld(*k.canvas, *k.camera, world);
}

void ExpectNear(Vector2 a, Vector2 b, float tol = 0.5f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}

TEST(HintOverlayTest, DragRestartsAtNewPointsWithOneStateAndKeepsMovingWhileTimeStands) {
    OverlayScene k;
    ISceneState* state = k.moveTarget->StateChoiceUI.get();
    ASSERT_NE(state, nullptr) << "the first scene state among its children";
    k.moveTarget->ShowMove({0, 0, 0}, {1, 0, 0});
    k.moveTarget->ShowMove({0, 1, 0}, {0, 2, 0});
    EXPECT_EQ(k.Pushed(state), 1);
    // Time stands from here on, yet the hand must still travel, so the drag has to run on unscaled
    // time.
    k.engine.SetTimeScale(0.0f);
    k.Frame();
    // The tolerance is wide because the hand has already moved for one frame. It still has to be
    // near the second call's start point.
    ExpectNear(k.moveTarget->ui_hand->anchoredPosition(), CanvasOf(k, {0, 1, 0}), 30.0f);
    k.Run(0.48f);
    ExpectNear(k.moveTarget->ui_hand->anchoredPosition(), CanvasOf(k, {0, 2, 0}), 5.0f);
    k.Run(0.52f);  // the pause after the drag, then a new drag from the first point
    ExpectNear(k.moveTarget->ui_hand->anchoredPosition(), CanvasOf(k, {0, 1, 0}), 40.0f);
    k.moveTarget->HideMove();
    EXPECT_EQ(k.Pushed(state), 0);
    EXPECT_FALSE(k.moveTarget->mySequence.IsActive());
    k.moveTarget->HideMove();  // hidden already: pops nothing
    // The one state left is the one beneath the overlay; a second hide that popped blindly would
    // remove it.
    EXPECT_EQ(k.states->Count(), 1);
}

TEST(HintOverlayTest, SingleChoiceDragHidesItselfAndTheNextShowKeepsThePicturesOff) {
    OverlayScene k;
    ISceneState* state = k.choice->StateChoiceUI.get();
    k.choice->OneMove({0, 0, 0}, {1, 0, 0}, 0.3f);
    EXPECT_EQ(k.Pushed(state), 1);
    EXPECT_FALSE(k.choice->rect1->gameObject()->activeSelf());
    // Slightly longer than the 0.3 s drag, so the overlay has had time to hide itself.
    k.Run(0.36f);
    EXPECT_EQ(k.Pushed(state), 0) << "hidden when its single drag ended";
    EXPECT_FALSE(k.choice->isShow);
    k.choice->ShowMove({0, 0, 0}, {2, 0, 0}, "fly", "flower");
    EXPECT_EQ(k.Pushed(state), 1);
    EXPECT_EQ(k.choice->image2->sprite, "flower");
    // The second picture is placed at the drag's end point even though the pictures stay off.
    ExpectNear(k.choice->rect2->anchoredPosition(), CanvasOf(k, {2, 0, 0}), 1e-3f);
    EXPECT_FALSE(k.choice->rect1->gameObject()->activeSelf()) << "ShowMove leaves the pictures as they are";
    // Half a second takes the hand to the far point and the next half brings it back.
    k.Run(0.5f);
    ExpectNear(k.choice->ui_hand->anchoredPosition(), CanvasOf(k, {2, 0, 0}), 5.0f);
    k.Run(0.5f);
    ExpectNear(k.choice->ui_hand->anchoredPosition(), CanvasOf(k, {0, 0, 0}), 5.0f);  // and back
}

TEST(HintOverlayTest, TappedMarkComesBackOnTheSecondUpdateAndGoesAfterItsTime) {
    OverlayScene k;
    sg::GameObject* left = k.oneTap->GOB_tapL.get();
    EXPECT_FALSE(left->activeSelf()) << "marks start off";
    // Switched on by hand first, so the next check proves that the tap itself turns a lit mark
    // off.
    left->SetActive(true);
    k.oneTap->Tab_L();
    EXPECT_FALSE(left->activeSelf()) << "off at once";
    k.Frame();
    EXPECT_FALSE(left->activeSelf());
    // Only one update has passed since the first tap, so the wait starts over: the next frame
    // would have lit the mark, and now it takes two.
    k.oneTap->Tab_L();  // a second tap within two updates only delays it
    k.Frame();
    EXPECT_FALSE(left->activeSelf());
    k.Frame();
    EXPECT_TRUE(left->activeSelf()) << "the second update after the last tap";
    EXPECT_FALSE(k.oneTap->GOB_tapR->activeSelf());
    k.Run(0.38f);
    EXPECT_TRUE(left->activeSelf());
    k.Run(0.04f);
    EXPECT_FALSE(left->activeSelf()) << "0.4 s later, counted from the update after it came on";
    EXPECT_FALSE(k.oneTap->isShow) << "the one-tap marks count down while hidden";

    sg::GameObject* b = k.twoTap->GOBs_tap[1].get();
    // The tap comes before the row is shown. Its two-update wait is kept, and starts to run only
    // after ShowTap.
    k.twoTap->Tab(1);
    k.Run(0.2f);
    EXPECT_FALSE(b->activeSelf()) << "the row counts down only while shown";
    k.twoTap->ShowTap();
    k.Frame();
    k.Frame();
    EXPECT_TRUE(b->activeSelf());
    // A row mark stays on longer than a one-tap mark: still lit after 0.48 s, gone by 0.52 s.
    k.Run(0.48f);
    EXPECT_TRUE(b->activeSelf());
    k.Run(0.04f);
    EXPECT_FALSE(b->activeSelf());
}

TEST(HintOverlayTest, SwitchedOffTapTargetIgnoresEveryCall) {
    OverlayScene k;
    sg::GameObject* target = k.tapTarget->target->gameObject();
    k.tapTarget->ShowTap();
    // Switched off while the overlay is shown, so that HideTap has a pushed state it could wrongly
    // pop.
    k.tapTarget->SET_isWork = false;
    k.tapTarget->HideTap();
    k.tapTarget->Tab({0, 0, 0});
    k.tapTarget->TabOne(Vector2(10, 10));
    k.Run(0.2f);
    EXPECT_EQ(k.Pushed(k.tapTarget->StateTapUI.get()), 1) << "HideTap is ignored too";
    EXPECT_FALSE(target->activeSelf());
    k.tapTarget->SET_isWork = true;
    // The ignored taps were dropped, not queued: the target appears at this point.
    k.tapTarget->TabOne(Vector2(100, 200));
    k.Frame();
    EXPECT_TRUE(target->activeSelf());
    EXPECT_EQ(k.tapTarget->target->anchoredPosition(), Vector2(100, 200));
    k.Run(0.4f);
    EXPECT_FALSE(target->activeSelf()) << "a pixel tap flashes for 0.4 s";
}

// On a canvas of scale 2 a tap at a pixel point flashes at half its coordinates in canvas units,
// and a tap at a world point where the camera shows it.
TEST(HintOverlayTest, TapTargetFlashesAtTheCanvasPointOfAPixelOrWorldPointOnAScaledCanvas) {
    OverlayScene k;
    // The scale is set on the overlay's own canvas, the one its target is placed on.
    auto* canvas = k.tapTarget->StateTapUI->gameObject()->GetComponent<sg::Canvas>();
    canvas->scaleMode = sg::Canvas::ScaleMode::ConstantPixelSize;
    canvas->constantScaleFactor = 2.0f;
    k.tapTarget->TabOne(Vector2(100, 240));
    k.Frame();
    ExpectNear(k.tapTarget->target->anchoredPosition(), {50, 120}, 1e-3f);
    // Lets the first flash run out, so the next position comes from the second tap alone.
    k.Run(0.4f);
    const Vector3 world{2, -1, 3};
    k.tapTarget->TabOne(world);
    k.Frame();
    ExpectNear(k.tapTarget->target->anchoredPosition(), k.camera->WorldToScreenPoint(world).xy() / 2.0f, 1e-2f);
}

TEST(HintOverlayTest, FigureEightFollowsItsCurveAndStandsStillWhileTimeStands) {
    OverlayScene k;
    k.move8->ShowMove();
    k.Run(0.4f);
    const float t = k.move8->t;
    EXPECT_NEAR(t, 1.0f, 0.06f) << "2.5 radians per second";
    // Computed from the overlay's own t, so frame rounding does not matter. At t = 1 the hand is
    // near (121.6, 77.3).
    ExpectNear(k.move8->RT_hand->anchoredPosition(), {225 * std::cos(t), 85 * std::sin(2 * t)}, 1e-3f);
    k.engine.SetTimeScale(0.0f);
    k.Run(1.0f);
    EXPECT_FLOAT_EQ(k.move8->t, t);
    // Time must run again before hiding; otherwise t would stand still whether or not HideMove
    // stopped it.
    k.engine.SetTimeScale(1.0f);
    k.move8->HideMove();
    k.Run(1.0f);
    EXPECT_FLOAT_EQ(k.move8->t, t) << "only while shown";
}

}  // namespace
}  // namespace sg::test
