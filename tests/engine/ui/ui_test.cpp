/*
 * Exercises the UI layer from layout to input: canvas scale and insets, element rectangles, canvas
 * groups, raycast order, button clicks, rich text parsing, tweens and copying. Most tests set
 * fields on the fixture's objects, run frames where layout, input or tweens need them, and compare
 * world corners in pixels with values worked out from canvas units times the scale. Pointer steps
 * are queued first and then consumed by the engine at one step a frame, so the frame counts must
 * cover the script.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/register_components.h"
#include "engine/core/registry.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_units.h"
#include "engine/ui/register_components.h"
#include "engine/ui/rich_label.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace sg;
using sg::test::UiFixture;

namespace {

// Listener bound to a button by address. It counts instead of setting a flag, so that a click
// delivered twice shows up.
struct ClickCounter {
    int clicks = 0;
    void OnClick() { ++clicks; }
};

// Compares by component with a tolerance, since corners pass through float scaling. A failure is
// reported at the lines in here, so loops over cases add a scoped trace to tell which row failed.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

// A match of 0 follows the width and 1 follows the height. Between them the two ratios blend as
// powers, not as an average: at 1080 x 2340 the ratios are 1 and 1.21875, and a match of 0.5 gives
// the square root of their product, about 1.104.
TEST_F(UiFixture, ScaleFactorFollowsTheScreenAgainstTheReference) {
    struct Case {
        int width, height;
        Canvas::ScaleMode mode;
        float match;
        float expected;
    } cases[] = {
        {1080, 1920, Canvas::ScaleMode::ScaleWithScreenSize, 0.5f, 1.0f},
        {2160, 3840, Canvas::ScaleMode::ScaleWithScreenSize, 0.5f, 2.0f},
        {540, 960, Canvas::ScaleMode::ScaleWithScreenSize, 0.0f, 0.5f},
        {1080, 2340, Canvas::ScaleMode::ScaleWithScreenSize, 0.0f, 1.0f},
        {1080, 2340, Canvas::ScaleMode::ScaleWithScreenSize, 1.0f, 2340 / 1920.0f},
        {1080, 2340, Canvas::ScaleMode::ScaleWithScreenSize, 0.5f, std::sqrt(2340 / 1920.0f)},
        {1080, 2340, Canvas::ScaleMode::ConstantPixelSize, 0.5f, 1.5f},
    };
    // Set for the whole table although just the constant pixel size row uses it; the other rows
    // thereby show that scaling with the screen ignores it.
    canvas->constantScaleFactor = 1.5f;
    for (const auto& c : cases) {
        // Packs the height and the match into one number: 2340 with a match of 1 is traced as
        // 23401.
        SCOPED_TRACE(c.height * 10 + c.match);
        engine.screenWidth = c.width;
        engine.screenHeight = c.height;
        canvas->scaleMode = c.mode;
        canvas->matchWidthOrHeight = c.match;
        // The factor is read before the frame runs, so it has to follow the screen and mode at
        // once; the canvas rectangle is checked after the tick.
        EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-4f);
        engine.Tick(1 / 60.f);
        // The canvas covers the screen: its rect in canvas units times the scale is the screen.
        auto* rt = dynamic_cast<RectTransform*>(canvas->transform());
        // Corner 0 is the lower left and corner 2 the upper right, here and in the tests below.
        Vector3 corners[4];
        rt->GetWorldCorners(corners);
        ExpectNear(corners[0], {0, 0, 0});
        ExpectNear(corners[2], {static_cast<float>(c.width), static_cast<float>(c.height), 0});
    }
}

TEST_F(UiFixture, ElementsSitAtTheirCanvasUnitsTimesTheScale) {
    engine.screenWidth = 2160;
    engine.screenHeight = 3840;  // scale 2
    engine.Tick(1 / 60.f);
    GameObject* coin = MakeElement("Coin", canvas->transform(), {100, 50}, {10, 20});
    auto* rt = dynamic_cast<RectTransform*>(coin->transform());
    Vector3 corners[4];
    rt->GetWorldCorners(corners);
    // (100, 50) units at scale 2 is pixel (200, 100); adding the size (10, 20) first gives (110,
    // 70), so pixel (220, 140) for the opposite corner.
    ExpectNear(corners[0], {200, 100, 0});
    ExpectNear(corners[2], {220, 140, 0});
    EXPECT_EQ(CanvasPointFromScreen(*canvas, {200, 100}), Vector2(100, 50));
    EXPECT_EQ(ScreenPointFromCanvas(*canvas, {100, 50}), Vector2(200, 100));

    // A stretched panel follows the screen; a corner-anchored child keeps its anchored position.
    GameObject* panel = scene.CreateGameObject("Panel", canvas->transform());
    auto* prt = panel->AddComponent<RectTransform>();
    // Anchors on opposite corners make the size delta relative to the parent: 1080 - 20 = 1060
    // wide and 1920 - 40 = 1880 high. The pivot is left at its default, which splits the margin
    // evenly and puts the panel's lower-left corner at (10, 20).
    prt->SetAnchors({0, 0}, {1, 1});
    prt->SetSizeDelta({-20, -40});
    EXPECT_EQ(Vector2(prt->rect().width, prt->rect().height), Vector2(1060, 1880));
    GameObject* badge = MakeElement("Badge", panel->transform(), {5, 5}, {10, 10});
    auto* brt = dynamic_cast<RectTransform*>(badge->transform());
    brt->GetWorldCorners(corners);
    ExpectNear(corners[0], {(10 + 5) * 2.0f, (20 + 5) * 2.0f, 0});

    // The screen halves but the canvas keeps its 1080 x 1920 units, so the panel's rectangle stays
    // the same and just the pixel positions lose the factor of 2.
    engine.screenWidth = 1080;
    engine.screenHeight = 1920;  // scale 1, canvas 1080 x 1920 units
    engine.Tick(1 / 60.f);
    EXPECT_EQ(Vector2(prt->rect().width, prt->rect().height), Vector2(1060, 1880));
    EXPECT_EQ(brt->anchoredPosition(), Vector2(5, 5));
    brt->GetWorldCorners(corners);
    ExpectNear(corners[0], {15, 25, 0});
    // Anchored at the top right instead, the badge moves with that corner.
    brt->SetAnchors({1, 1});
    // The panel's upper-right corner is at (1070, 1900). The badge's pivot is still its own
    // lower-left corner, so that is the corner which lands 10 units inside.
    brt->SetAnchoredPosition({-10, -10});
    brt->GetWorldCorners(corners);
    ExpectNear(corners[0], {1070 - 10, 1900 - 10, 0});
}

// A notch at the top and rounded corners at the bottom: corner-anchored elements keep clear of
// them, at the canvas's scale; insets that would leave no screen are ignored.
TEST_F(UiFixture, TheCanvasKeepsClearOfTheScreenInsets) {
    engine.screenWidth = 2160;
    engine.screenHeight = 3840;  // scale 2
    // The order is left, top, right, bottom, in screen pixels: the expected corners below subtract
    // them without applying the scale.
    engine.screenInsets = {30, 120, 50, 60};
    engine.Tick(1 / 60.f);
    GameObject* top = MakeElement("TopRight", canvas->transform(), {-10, -10}, {20, 20});
    auto* trt = dynamic_cast<RectTransform*>(top->transform());
    // Changing the anchors leaves the anchored position at (-10, -10). With the pivot moved to the
    // upper right too, that corner sits 10 units, or 20 pixels, inside the inset area: x is 2160 -
    // 50 - 20 = 2090.
    trt->SetAnchors({1, 1});
    trt->SetPivot({1, 1});
    GameObject* bottom = MakeElement("BottomLeft", canvas->transform(), {5, 5}, {10, 10});
    auto* brt = dynamic_cast<RectTransform*>(bottom->transform());
    Vector3 corners[4];
    trt->GetWorldCorners(corners);
    ExpectNear(corners[2], {2160 - 50 - 20, 3840 - 120 - 20, 0});
    brt->GetWorldCorners(corners);
    ExpectNear(corners[0], {30 + 10, 60 + 10, 0});
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);  // the scale follows the whole screen

    // The phone turned: other insets, the layout follows at the next frame.
    engine.screenInsets = {120, 0, 120, 40};
    engine.Tick(1 / 60.f);
    brt->GetWorldCorners(corners);
    ExpectNear(corners[0], {120 + 10, 40 + 10, 0});

    // The first set takes 2200 of 2160 pixels in width, the second has a negative side. Either way
    // the whole set is dropped, and the element is back at 5 units times 2 = 10 pixels from the
    // screen corner.
    for (Engine::ScreenInsets bad : {Engine::ScreenInsets{1100, 0, 1100, 0}, Engine::ScreenInsets{0, -5, 0, 0}}) {
        engine.screenInsets = bad;
        engine.Tick(1 / 60.f);
        brt->GetWorldCorners(corners);
        ExpectNear(corners[0], {10, 10, 0});
    }
}

// The leaf has no group of its own, so its values come from walking up through both groups. Alphas
// multiply, 0.5 x 0.5 = 0.25, while interactable and blocking raycasts hold only if no counted
// group turns them off.
TEST_F(UiFixture, CanvasGroupsMultiplyDownTheTree) {
    GameObject* outer = MakeElement("Outer", canvas->transform(), {0, 0}, {100, 100});
    GameObject* inner = MakeElement("Inner", outer->transform(), {0, 0}, {100, 100});
    GameObject* leaf = MakeElement("Leaf", inner->transform(), {0, 0}, {100, 100});
    auto* a = outer->AddComponent<CanvasGroup>();
    auto* b = inner->AddComponent<CanvasGroup>();
    struct Case {
        float alphaA, alphaB;
        bool interactableA, blocksB, ignoreB, enabledA;
        float alpha;
        bool interactable, blocks;
    } cases[] = {
        {1, 1, true, true, false, true, 1, true, true},
        {0.5f, 0.5f, true, true, false, true, 0.25f, true, true},
        {0.5f, 1, false, true, false, true, 0.5f, false, true},
        {1, 0.2f, true, false, false, true, 0.2f, true, false},
        {0.5f, 0.8f, false, true, true, true, 0.8f, true, true},    // the inner group ignores the outer one
        {0.5f, 0.8f, false, true, false, false, 0.8f, true, true},  // a disabled group counts for nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alpha);
        a->alpha = c.alphaA;
        a->interactable = c.interactableA;
        // Set again for each row, because the two groups are shared and the last row leaves the
        // outer one disabled.
        a->SetEnabled(c.enabledA);
        b->alpha = c.alphaB;
        b->blocksRaycasts = c.blocksB;
        // Ignoring parents ends the walk at the inner group, whose own values still count: the
        // alpha is 0.8, not 0.5 x 0.8 = 0.4.
        b->ignoreParentGroups = c.ignoreB;
        EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(*leaf), c.alpha);
        EXPECT_EQ(CanvasGroup::EffectiveInteractable(*leaf), c.interactable);
        EXPECT_EQ(CanvasGroup::EffectiveBlocksRaycasts(*leaf), c.blocks);
    }
}

// In canvas units, which equal pixels at this scale, First covers 100 to 300 on both axes, Second
// 150 to 350 and Cover 0 to 120. So (160, 160) is where the siblings overlap and (110, 110) is
// where First and Cover do. No frame runs between the changes and the hits, so the raycast has to
// read orders, flags and activity as they are at the call.
TEST_F(UiFixture, TheHitIsTheLastDrawnRaycastTarget) {
    Image* panel = MakeImage("Panel", canvas->transform(), {0, 0}, {500, 500});
    Image* first = MakeImage("First", panel->transform(), {100, 100}, {200, 200});
    Image* second = MakeImage("Second", panel->transform(), {150, 150}, {200, 200});
    Canvas* popup = MakeCanvas("Popup", 5);
    Image* cover = MakeImage("Cover", popup->transform(), {0, 0}, {120, 120});

    EXPECT_EQ(HitName({160, 160}), "Second");  // later sibling over earlier
    EXPECT_EQ(HitName({110, 110}), "Cover");   // higher sorting order over lower
    popup->sortingOrder = -1;
    EXPECT_EQ(HitName({110, 110}), "First");  // child over parent
    EXPECT_EQ(HitName({20, 20}), "Panel");
    EXPECT_EQ(HitName({700, 700}), "");

    // Three ways to drop out of the raycast follow: the target flag, a disabled component and an
    // inactive object. Second keeps its flag off from here on, so it cannot take a later hit.
    second->raycastTarget = false;
    EXPECT_EQ(HitName({160, 160}), "First");
    first->SetEnabled(false);
    EXPECT_EQ(HitName({160, 160}), "Panel");
    // Enabled again first, so that the next result is due to the inactive object alone.
    first->SetEnabled(true);
    first->gameObject()->SetActive(false);
    EXPECT_EQ(HitName({160, 160}), "Panel");
    // The group sits on the panel and so covers First and Second as well: nothing on this canvas
    // takes the hit.
    panel->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_EQ(HitName({160, 160}), "");
    EXPECT_EQ(HitName({110, 110}), "Cover");  // the lower canvas takes the hit the upper one let through
    cover->color.a = 0;                       // invisible but still a target
    EXPECT_EQ(HitName({110, 110}), "Cover");

    // Unlike the direct raycasts above, this query depends on the pointer state the event system
    // picks up in a frame, hence the tick after each step. The release point (900, 900) lies
    // outside the elements, so the pointer is no longer over one.
    pointer.Press({110, 110});
    engine.Tick(1 / 60.f);
    EXPECT_TRUE(EventSystem::Current(engine)->IsPointerOverGameObject(0));
    pointer.Release({900, 900});
    engine.Tick(1 / 60.f);
    EXPECT_FALSE(EventSystem::Current(engine)->IsPointerOverGameObject(0));
}

// A click needs the press and the release over the button or its children, with both the button
// and the groups above it interactable.
TEST_F(UiFixture, AButtonClicksOnPressAndReleaseOverItself) {
    Button* button = MakeButton("Play", canvas->transform(), {100, 100}, {200, 100});
    // In canvas space the label covers 110 to 160 on both axes, so the points at 150 and 115 fall
    // on it and the click has to pass from the child up to the button.
    MakeImage("Label", button->transform(), {10, 10}, {50, 50});  // a child of the button
    MakeImage("Other", canvas->transform(), {600, 600}, {100, 100});
    ClickCounter counter;
    button->onClick.Add<&ClickCounter::OnClick>(&counter);
    const Vector2 on{150, 150}, child{115, 115}, off{650, 650};
    struct Case {
        Vector2 press, release;
        bool interactable = true, groupInteractable = true;
        int clicks;
    } cases[] = {
        {on, on, true, true, 1},  {on, child, true, true, 1}, {child, on, true, true, 1},
        {on, off, true, true, 0}, {off, on, true, true, 0},   {on, on, false, true, 0},
        {on, on, true, false, 0},
    };
    // Placed on the canvas, above the button, to show that a group's interactable flag is
    // inherited.
    auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.press.x * 1000 + c.release.x);
        counter.clicks = 0;
        button->interactable = c.interactable;
        group->interactable = c.groupInteractable;
        pointer.Press(c.press);
        // One press, two held frames, one release and one idle step make the five frames run
        // below.
        pointer.Hold(c.press, 2);
        pointer.Release(c.release);
        pointer.Idle();
        engine.Run(5);
        EXPECT_EQ(counter.clicks, c.clicks);
    }
    // Dragging away and back before releasing still clicks, once even with a second event system.
    scene.CreateGameObject("Second EventSystem")->AddComponent<EventSystem>();
    counter.clicks = 0;
    button->interactable = true;
    // The last row of the table left the group not interactable.
    group->interactable = true;
    pointer.Press(on);
    // Press, three steps out, three steps back and the release make eight frames.
    pointer.Drag(on, off, 3);
    pointer.Drag(off, on, 3);
    pointer.Release(on);
    engine.Run(8);
    EXPECT_EQ(counter.clicks, 1);
}

// A sprite run carries its index and no text, a text run carries the index -1. A tag that is
// unclosed, negative or not a number stays literal and is not split from the text around it, so
// "a<sprite=x>b" is one run. Other tags pass through as text, and an empty string gives no runs at
// all.
TEST(RichLabel, TextSplitsIntoRunsOfTextAndSprites) {
    using K = TextRun::Kind;
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    } cases[] = {
        {"<sprite=3>", {{K::Sprite, "", 3}}},
        {"Well done <sprite=12>!", {{K::Text, "Well done ", -1}, {K::Sprite, "", 12}, {K::Text, "!", -1}}},
        {"<sprite=0><sprite index=5>", {{K::Sprite, "", 0}, {K::Sprite, "", 5}}},
        {"a<sprite=x>b", {{K::Text, "a<sprite=x>b", -1}}},
        {"<sprite=-1>", {{K::Text, "<sprite=-1>", -1}}},
        {"<sprite=2", {{K::Text, "<sprite=2", -1}}},
        {"<b>bold</b>", {{K::Text, "<b>bold</b>", -1}}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(RichLabel::Parse(c.text), c.runs) << c.text;

    Engine engine;
    auto* label = engine.CreateScene("s").CreateGameObject("Label")->AddComponent<RichLabel>();
    label->text = "<sprite=1>";
    // Reading the runs between the two assignments matters: the second read must reflect the new
    // text and not the result of the first. The size is asserted so that the index below is valid.
    ASSERT_EQ(label->Runs().size(), 1u);
    label->text = "x <sprite=2>";
    ASSERT_EQ(label->Runs().size(), 2u);
    EXPECT_EQ(label->Runs()[1].spriteIndex, 2);
}

TEST_F(UiFixture, TweenShortcutsMoveFadeAndTint) {
    Image* hand = MakeImage("Hand", canvas->transform(), {0, 0}, {10, 10});
    auto* rt = dynamic_cast<RectTransform*>(hand->transform());
    auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
    group->alpha = 0;
    // Linear easing makes the halfway values predictable: 30 frames of 1/60 s are half of the
    // one-second tweens, so x is near 50 and alpha near 0.5.
    Tweens::AnchorPos(rt, {100, 200}, 1.0f).SetEase(Ease::Linear);
    Tweens::Fade(group, 1.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::ColorTo(hand, Color(1, 0, 0, 1), 1.0f).SetEase(Ease::Linear);
    engine.Run(30, 1 / 60.f);
    EXPECT_NEAR(rt->anchoredPosition().x, 50, 1);
    EXPECT_NEAR(group->alpha, 0.5f, 0.02f);
    // 70 frames in total pass the end of the tweens, which must land exactly on their targets
    // instead of overshooting.
    engine.Run(40, 1 / 60.f);
    EXPECT_EQ(rt->anchoredPosition(), Vector2(100, 200));
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_EQ(hand->color, Color(1, 0, 0, 1));
    // Fading an image changes the alpha and keeps the red it was tinted to. The easing is left at
    // its default, as just the end value is checked.
    Tweens::Fade(hand, 0.0f, 0.5f);
    engine.Run(40, 1 / 60.f);
    EXPECT_EQ(hand->color, Color(1, 0, 0, 0));
}

namespace sg::test {
namespace {

// A copy (Instantiate) of a UI tree keeps every element's rectangle: anchors, pivot, size and
// anchored position, which a rect transform lists through copies of its values.
TEST_F(UiFixture, ACopiedElementKeepsItsRectangle) {
    // Component types are registered ahead of the copy; the other tests do not copy objects and
    // skip this.
    RegisterCoreComponents();
    RegisterUiComponents();
    GameObject* panel = scene.CreateGameObject("Panel", canvas->transform());
    auto* prt = panel->AddComponent<RectTransform>();
    // The two anchors differ, and pivot, size and position are set away from each other, so a
    // field that is lost or swapped in the copy shows up.
    prt->SetAnchors({0.1f, 0.2f}, {0.9f, 0.6f});
    prt->SetPivot({0.2f, 0.7f});
    prt->SetSizeDelta({-20, 40});
    prt->SetAnchoredPosition({15, -35});
    GameObject* badge = scene.CreateGameObject("Badge", panel->transform());
    auto* brt = badge->AddComponent<RectTransform>();
    brt->SetAnchors({1, 1});
    brt->SetSizeDelta({30, 12});
    brt->SetAnchoredPosition({-10, -8});
    engine.Tick(1 / 60.f);

    // The copy goes under the same parent as the original, so the world corners of the two badges
    // must coincide although no frame has run since.
    GameObject* copy = engine.Instantiate(*panel, canvas->transform());
    auto* crt = dynamic_cast<RectTransform*>(copy->transform());
    // Stops the test here if the cast fails, since the lines below dereference the result.
    ASSERT_NE(crt, nullptr);
    EXPECT_EQ(crt->anchorMin(), prt->anchorMin());
    EXPECT_EQ(crt->anchorMax(), prt->anchorMax());
    EXPECT_EQ(crt->pivot(), prt->pivot());
    EXPECT_EQ(crt->sizeDelta(), prt->sizeDelta());
    EXPECT_EQ(crt->anchoredPosition(), prt->anchoredPosition());
    Vector3 a[4], b[4];
    brt->GetWorldCorners(a);
    dynamic_cast<RectTransform*>(copy->transform()->GetChild(0))->GetWorldCorners(b);
    for (int i = 0; i < 4; ++i) ExpectNear(b[i], a[i]);
}

}  // namespace
}  // namespace sg::test
