#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/graphics/camera.h"
#include "hand_fixture.h"

namespace sg::test {
namespace {

// The phase t grows by 3 per scaled second from 0, which puts the hand at (101, 0), the right end.
// After the first 0.1 s t is 0.3, so the hand is at about (96.5, 21.6).
TEST(HandInfinityTest, TracesTheFigureEightOnScaledTimeFromItsRightEnd) {
    HandScene s;
    s.Frame();
    EXPECT_FALSE(s.Shows(s.infinity));  // hidden at its first frame
    s.manager->ShowInfinity();
    EXPECT_TRUE(s.Shows(s.infinity));
    EXPECT_TRUE(s.HandStatePushed());

    float t = 0;
    for (float dt : {0.1f, 0.25f, 0.3f, 0.05f, 0.3f, 0.3f}) {
        s.Frame(dt);
        t += dt * 3.0f;
        SCOPED_TRACE(t);
        ExpectAt(s.infinity->RT_hand.get(), {101.0f * std::cos(t), 0.5f * 76.5f * std::sin(2 * t)});
    }
    // a paused game holds the loop where it is
    const Vector2 held = s.infinity->RT_hand->anchoredPosition();
    s.engine.SetTimeScale(0);
    s.Frames(5);
    ExpectAt(s.infinity->RT_hand.get(), held);

    // hidden and shown again, it goes on from its phase
    s.engine.SetTimeScale(1);
    s.manager->HideInfinity();
    EXPECT_FALSE(s.Shows(s.infinity));
    EXPECT_FALSE(s.HandStatePushed());
    // These frames pass while the loop is hidden and must not move its phase, so t below grows
    // only by the 0.3 of the one frame after it is shown again.
    s.Frames(10);
    s.manager->ShowInfinity();
    s.Frame(0.1f);
    t += 0.3f;
    ExpectAt(s.infinity->RT_hand.get(), {101.0f * std::cos(t), 0.5f * 76.5f * std::sin(2 * t)});
}

TEST(HandStateTest, StaysPushedWhileAnyHintShows) {
    HandScene s;
    s.Frame();
    s.manager->ShowInfinity();
    s.manager->ShowJoystick();
    s.manager->ShowInfinity();  // shown already: nothing
    s.Frame();
    // Two hints are showing, yet the state is on the stack once: it is shared by the hints and not
    // pushed for each.
    EXPECT_EQ(s.states->Count(), 1);
    s.manager->HideInfinity();  // the joystick ring still shows
    EXPECT_TRUE(s.HandStatePushed());
    // TurnOff takes the state off the stack even though the ring stays visible, so the ring needs
    // its own HideJoystick.
    s.manager->TurnOff();  // everything but the ring
    EXPECT_FALSE(s.HandStatePushed());
    EXPECT_TRUE(s.joystick->isShow);
    EXPECT_TRUE(s.Shows(s.joystick));
    s.manager->HideJoystick();
    EXPECT_FALSE(s.Shows(s.joystick));
    EXPECT_FALSE(s.manager->isViewUI);
}

TEST(HandStateTest, IsBroughtBackOnTopWhenAnotherStateIsPushed) {
    HandScene s;
    sg::GameObject* other;
    {
        sg::Engine::Construction batch(s.engine);
        other = s.scene->CreateGameObject("Result");
        other->AddComponent<sg::ObjectContext>();
        other->AddComponent<SceneState>();
        batch.Finish();
    }
    s.Frame();
    s.manager->ShowJoystick();
    s.Frame();
    s.states->Push(other->GetComponent<SceneState>());
    // The return to the top is not expected inside Push itself; the hand gets two frames to notice
    // the other state.
    s.Frames(2);
    EXPECT_EQ(s.states->CurrentState(), s.handState);
}

// Keeps the last joystick offset the touch service reported.
class JoystickEcho : public Foundation::AbstractBehaviour, public Foundation::IOnTouchJoystick {
public:
    Vector2 last;
    void Do(Vector2 offset) override { last = offset; }
};

TEST(HandJoystickTest, TheRingSitsUnderTheFingerAndItsKnobFollowsTheJoystick) {
    HandScene s({.screenWidth = 2160, .screenHeight = 3840});  // two pixels per canvas unit
    JoystickEcho* echo = nullptr;
    {
        sg::Engine::Construction batch(s.engine);
        echo = s.scene->CreateGameObject("Echo")->AddComponent<JoystickEcho>();
        batch.Finish();
    }
    echo->Observe<Foundation::IOnTouchJoystick>(s.engine.FindObjectOfType<TouchManager>()->OnTouchJoystick());
    s.Frame();
    s.manager->ShowJoystick();
    auto* ring = dynamic_cast<sg::RectTransform*>(s.joystick->transform());
    ExpectAt(ring, {-1000, -1000});
    s.pointer.Press({800, 1200});
    s.Frame();
    ExpectAt(ring, {400, 600});
    ExpectAt(s.knob, {0, 0});
    s.pointer.Hold({1000, 1200});  // a deflection along x
    s.Frame();
    const float knobX = s.knob->anchoredPosition().x;
    EXPECT_GT(knobX, 0.0f);
    EXPECT_LE(knobX, 75.0f + 1e-3f);
    ASSERT_GT(echo->last.x, 0.0f);
    EXPECT_NEAR(knobX, 75.0f * echo->last.x, 1e-3f) << "75 canvas units per unit of offset";
    EXPECT_NEAR(s.knob->anchoredPosition().y, 0.0f, 1e-3f);
    s.pointer.Release({1000, 1200});
    s.Frame();
    ExpectAt(ring, {-1000, -1000});
}

TEST(HandTapTest, ASingleTapGoesBackToTheIdleHandsButKeepsTheStatePushed) {
    HandScene s;
    s.Frame();
    s.manager->TabCanvas({10, 20}, true);
    ASSERT_EQ(s.manager->handAnimS_activ.size(), 1u);
    HandAnimation* hand = s.manager->handAnimS_activ[0].get();
    EXPECT_TRUE(hand->gameObject()->activeSelf());
    ExpectAt(dynamic_cast<sg::RectTransform*>(hand->transform()), {10, 20});
    // At speed 1.5 the clip lasts a third of a second, about 20 frames, so 40 leave a wide margin.
    s.Frames(40);  // the 0.5 s clip at speed 1.5 has ended
    EXPECT_FALSE(hand->gameObject()->activeSelf());
    EXPECT_TRUE(s.manager->handAnimS_activ.empty());
    EXPECT_EQ(s.manager->handAnimS_store.size(), 1u);
    EXPECT_TRUE(s.HandStatePushed());
    s.manager->HideInfinity();  // any hide lets the state go
    EXPECT_FALSE(s.HandStatePushed());
}

TEST(HandTapTest, RequestsBeyondTheHandsTakeOverTheOldestTap) {
    {
        HandScene s;  // one hand: restarted where the new tap is
        s.Frame();
        s.manager->TabCanvas({1, 1}, false);
        s.manager->TabCanvas({2, 2}, false);
        ASSERT_EQ(s.manager->handAnimS_activ.size(), 1u);
        ExpectAt(dynamic_cast<sg::RectTransform*>(s.manager->handAnimS_activ[0]->transform()), {2, 2});
    }
    HandScene s({.countHandAnim = 3});
    s.Frame();
    // The active list runs from oldest to newest. The fourth request takes the hand at (1, 1) from
    // the front and puts it at the back, so the order becomes 2, 3, 4 and no hand is added.
    for (float i : {1.0f, 2.0f, 3.0f}) s.manager->TabCanvas({i, i}, false);
    HandAnimation* oldest = s.manager->handAnimS_activ.front().get();
    s.manager->TabCanvas({4, 4}, false);
    ASSERT_EQ(s.manager->handAnimS_activ.size(), 3u);
    EXPECT_EQ(s.manager->handAnimS_activ.back().get(), oldest);
    ExpectAt(dynamic_cast<sg::RectTransform*>(oldest->transform()), {4, 4});
    s.manager->TurnOff();
    EXPECT_EQ(s.manager->handAnimS_store.size(), 3u);
    for (auto& h : s.manager->handAnimS_store) EXPECT_FALSE(h->gameObject()->activeSelf());
}

// Three single taps a tenth of a second apart, then a fourth: it takes over the hand of the first
// tap (told by where it stands), which goes to the end of the list and plays its whole clip
// again; each hand ends 0.33 s (the 0.5 s clip at speed 1.5) after its own last start, the
// restarted one not at its first start's end, and each goes back to the idle hands once.
TEST(HandTapTest, AFourthTapRestartsTheFirstTapsHandWhichEndsAFullClipLater) {
    HandScene s({.countHandAnim = 3});
    s.Frame();
    auto at = [](HandAnimation* h) { return dynamic_cast<sg::RectTransform*>(h->transform())->anchoredPosition(); };
    auto byPlace = [&](Vector2 p) -> HandAnimation* {
        for (auto& h : s.manager->handAnimS_activ)
            if ((at(h.get()) - p).magnitude() < 1e-3f) return h.get();
        return nullptr;
    };
    s.manager->TabCanvas({1, 1}, true);
    HandAnimation* first = byPlace({1, 1});
    s.Frames(6);
    s.manager->TabCanvas({2, 2}, true);
    HandAnimation* second = byPlace({2, 2});
    s.Frames(6);
    s.manager->TabCanvas({3, 3}, true);
    HandAnimation* third = byPlace({3, 3});
    ASSERT_TRUE(first && second && third);
    ASSERT_TRUE(first != second && second != third && first != third);
    s.Frames(3);  // 0.25 s
    s.manager->TabCanvas({4, 4}, true);
    ASSERT_EQ(s.manager->handAnimS_activ.size(), 3u);
    EXPECT_EQ(s.manager->handAnimS_activ[0].get(), second);
    EXPECT_EQ(s.manager->handAnimS_activ[1].get(), third);
    EXPECT_EQ(s.manager->handAnimS_activ[2].get(), first) << "the oldest became the newest";
    ExpectAt(dynamic_cast<sg::RectTransform*>(first->transform()), {4, 4});
    ExpectAt(dynamic_cast<sg::RectTransform*>(second->transform()), {2, 2});

    auto active = [](HandAnimation* h) { return h->gameObject()->activeSelf(); };
    s.Frames(7);  // 0.37 s: past the end of the first tap's first start
    EXPECT_TRUE(active(first)) << "restarted, it plays on";
    EXPECT_TRUE(active(second));
    s.Frames(5);  // 0.45 s: the second tap has ended
    EXPECT_FALSE(active(second));
    EXPECT_TRUE(active(third));
    s.Frames(6);  // 0.55 s: so has the third
    EXPECT_FALSE(active(third));
    EXPECT_TRUE(active(first));
    s.Frames(1);  // 0.567 s: just before the restarted clip ends
    EXPECT_TRUE(active(first));
    s.Frames(3);  // 0.617 s
    EXPECT_FALSE(active(first));
    EXPECT_TRUE(s.manager->handAnimS_activ.empty());
    ASSERT_EQ(s.manager->handAnimS_store.size(), 3u) << "each hand back once";
    std::set<HandAnimation*> idle;
    for (auto& h : s.manager->handAnimS_store) idle.insert(h.get());
    EXPECT_EQ(idle, (std::set<HandAnimation*>{first, second, third}));
}

// Points in pixels are divided by the canvas scale, world points go through the main camera
// first: a tap and a ping-pong land at the same canvas point whichever way it was given.
TEST(HandTapTest, PixelAndWorldPointsReachTheCanvasPointTheyShow) {
    HandScene s({.screenWidth = 2160, .screenHeight = 3840});  // two pixels per canvas unit
    sg::Camera* camera = nullptr;
    {
        sg::Engine::Construction batch(s.engine);
        sg::GameObject* cam = s.scene->CreateGameObject("Main Camera");
        cam->tag = "MainCamera";
        cam->transform()->SetPosition({1, 2, -10});
        camera = cam->AddComponent<sg::Camera>();
        batch.Finish();
    }
    s.Frame();
    const sg::Vector3 world{3, -1, 4};
    const Vector2 seen = camera->WorldToScreenPoint(world).xy() / 2.0f;

    s.manager->TabPixel({400, 600}, false);
    ExpectAt(dynamic_cast<sg::RectTransform*>(s.manager->handAnimS_activ[0]->transform()), {200, 300});
    s.manager->TabMir(world, false);  // the one hand, restarted there
    ExpectAt(dynamic_cast<sg::RectTransform*>(s.manager->handAnimS_activ[0]->transform()), seen, 1e-2f);

    s.manager->PingPongPixel({400, 600}, {800, 600}, 1.0f);
    ExpectAt(s.handStatic, {200, 300});
    s.manager->PingPongMir(world, world + sg::Vector3(1, 0, 0), 1.0f);
    ExpectAt(s.handStatic, seen, 1e-2f);
}

TEST(HandPingPongTest, SwipesOnUnscaledTimeAndIsReplacedAtOnce) {
    HandScene s;
    s.Frame();
    s.engine.SetTimeScale(0);
    s.manager->PingPongSwipeCanvas({0, 0}, {100, 0}, 0.5f);
    EXPECT_TRUE(s.Shows(s.handStatic));
    s.Frames(15);  // 0.25 s: on its way out, drawn
    const float x = s.handStatic->anchoredPosition().x;
    EXPECT_GT(x, 1.0f);
    EXPECT_LT(x, 100.0f);
    // On the way back only the image is switched off, so the test reads its enabled flag and not
    // the object's active state.
    auto* image = s.handStatic->gameObject()->GetComponent<sg::Image>();
    EXPECT_TRUE(image->enabled());
    s.Frames(18);  // 0.55 s: on its way back, hidden
    EXPECT_FALSE(image->enabled());
    s.Frames(30);  // 1.05 s: out again, drawn
    EXPECT_TRUE(image->enabled());

    s.manager->PingPongCanvas({500, 500}, {600, 500}, 1.0f);
    // No frame runs between the request and this check, so the new movement must place the hand at
    // its start at once.
    ExpectAt(s.handStatic, {500, 500});
    s.manager->PingPongEnd();
    EXPECT_FALSE(s.Shows(s.handStatic));
    EXPECT_FALSE(s.HandStatePushed());
}

// The plain ping-pong goes out over d and back over d, drawn all the way, and starts again.
TEST(HandPingPongTest, ThePlainHandGoesOutAndBackDrawnAllTheWay) {
    HandScene s;
    s.Frame();
    s.manager->PingPongCanvas({100, 300}, {400, 300}, 0.5f);
    auto* image = s.handStatic->gameObject()->GetComponent<sg::Image>();
    auto x = [&] { return s.handStatic->anchoredPosition().x; };
    s.Frames(29);  // 0.48 s: nearly out
    EXPECT_GT(x(), 399.0f);
    EXPECT_LT(x(), 400.0f);
    s.Frames(2);  // 0.52 s: on its way back
    EXPECT_LT(x(), 400.0f - 1.0f);
    EXPECT_TRUE(image->enabled());
    s.Frames(28);  // 0.98 s: nearly back
    EXPECT_LT(x(), 101.0f);
    EXPECT_TRUE(image->enabled());
    s.Frames(3);  // 1.03 s: out again
    EXPECT_GT(x(), 110.0f);
    EXPECT_TRUE(image->enabled());
    EXPECT_NEAR(s.handStatic->anchoredPosition().y, 300.0f, 1e-3f);
}

TEST(HandFollowTest, AQuickTapIsEchoedAndAMoveShowsTheStillHand) {
    HandScene s;
    s.Frame();
    s.manager->ShowFollow();
    // The screen is 1080 wide here, so one pixel is one canvas unit and pointer positions can be
    // compared directly with the hand's.
    s.pointer.Press({300, 300});
    s.pointer.Release({300, 300});
    s.Frames(2);
    ASSERT_EQ(s.manager->handAnimS_activ.size(), 1u);  // one tap animation where the finger was
    ExpectAt(dynamic_cast<sg::RectTransform*>(s.manager->handAnimS_activ[0]->transform()), {300, 300});

    s.pointer.Press({100, 100});
    s.pointer.Hold({150, 120});
    s.Frames(2);
    EXPECT_TRUE(s.Shows(s.handStatic));
    ExpectAt(s.handStatic, {150, 120});
    s.pointer.Release({150, 120});
    s.Frame();
    EXPECT_FALSE(s.Shows(s.handStatic));
    s.Frames(40);
    EXPECT_TRUE(s.manager->handAnimS_activ.empty());  // no second tap
}

// A finger held still shows the follow hand once more than 0.3 s of wall-clock time have passed
// (not at 0.27 s, at 0.33 s); a tap is echoed only when it is let go within those 0.3 s.
TEST(HandFollowTest, AStillFingerShowsTheHandAfterThreeTenthsOfASecondAndOnlyAQuickerTapIsEchoed) {
    HandScene s({.screenWidth = 2160, .screenHeight = 3840});  // two pixels per canvas unit
    s.Frame();
    s.manager->ShowFollow();
    s.pointer.Press({300, 400});
    s.pointer.Hold({300, 400}, 16);
    s.Frames(17);  // 0.27 s after the press
    EXPECT_FALSE(s.Shows(s.handStatic));
    s.pointer.Hold({300, 400}, 4);
    s.Frames(4);  // 0.33 s
    EXPECT_TRUE(s.Shows(s.handStatic));
    ExpectAt(s.handStatic, {150, 200});
    s.pointer.Release({300, 400});
    s.Frame();
    EXPECT_FALSE(s.Shows(s.handStatic));
    EXPECT_TRUE(s.manager->handAnimS_activ.empty()) << "held too long for a tap";

    s.pointer.Press({500, 600});
    s.pointer.Hold({500, 600}, 14);
    s.pointer.Release({500, 600});
    s.Frames(16);  // let go 0.25 s after the press
    ASSERT_EQ(s.manager->handAnimS_activ.size(), 1u) << "a quick tap is echoed";
    ExpectAt(dynamic_cast<sg::RectTransform*>(s.manager->handAnimS_activ[0]->transform()), {250, 300});
}

}  // namespace
}  // namespace sg::test
