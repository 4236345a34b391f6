#include <gtest/gtest.h>

#include <string>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/kit/clock_timer.h"
#include "foundation/kit/effects.h"
#include "foundation/kit/texts.h"
#include "tests/foundation/kit/kit_fixture.h"

namespace sg::test {
namespace {

// An effect service with a DropWater pool of `T` effects (2 up front) and a Toxic pool of
// Effect_balloon.
template <class T>
struct EffectScene : KitScene {
    // The kind under test goes into the DropWater pool, so the same calls serve every T; the Toxic
    // pool is there to show that types are kept apart.
    EffectScene() {
        Build([&] {
            sg::GameObject* drop = Template("DropTemplate");
            drop->AddComponent<T>();
            sg::GameObject* toxic = Template("ToxicTemplate");
            toxic->AddComponent<Effect_balloon>();
            sg::GameObject* root = Object("Effects");
            factory = root->AddComponent<EffectFactory>();
            factory->effectSablonS.push_back({TypeEffect::DropWater, sg::Ref<sg::GameObject>(drop), 2});
            factory->effectSablonS.push_back({TypeEffect::Toxic, sg::Ref<sg::GameObject>(toxic), 1});
            manager = root->AddComponent<EffectManager>();
        });
    }
    // Both conditions count: the effect must be out of its pool and switched on.
    bool Shown(AbstractEffect* e) const { return e->pool != nullptr && e->gameObject()->activeSelf(); }
    EffectFactory* factory = nullptr;
    EffectManager* manager = nullptr;
};

TEST(EffectManagerTest, ShowTakesFromThePoolOfTheTypeAndNothingForAnotherType) {
    EffectScene<Effect_balloon> k;
    AbstractEffect* drop = k.manager->Show(TypeEffect::DropWater, {1, 2, 3});
    AbstractEffect* toxic = k.manager->Show(TypeEffect::Toxic, {4, 5, 6});
    ASSERT_TRUE(drop && toxic);
    // A pooled copy keeps the name of its template, which tells here which pool it came from.
    EXPECT_EQ(drop->gameObject()->name, "DropTemplate");
    EXPECT_EQ(toxic->gameObject()->name, "ToxicTemplate");
    EXPECT_EQ(drop->transform()->position(), Vector3(1, 2, 3));
    EXPECT_EQ(k.manager->DropWater_Factory->NumActive(), 1);
    // 12 is cast to a type for which the scene has no pool; Show answers with null and the active
    // counts stay at 1 + 1.
    EXPECT_EQ(k.manager->Show(static_cast<TypeEffect>(12), {0, 0, 0}), nullptr);
    EXPECT_EQ(k.manager->DropWater_Factory->NumActive() + k.manager->Toxic_Factory->NumActive(), 2)
        << "an unknown type takes nothing from any pool";
    AbstractEffect* more[3];
    // With the first drop still out, three more make four active effects, two beyond what the pool
    // started with.
    for (auto*& e : more) e = k.manager->Show(TypeEffect::DropWater, {0, 0, 0});
    EXPECT_EQ(k.manager->DropWater_Factory->NumTotal(), 4) << "the pool of 2 grows";
    k.Run(30.0f);
    EXPECT_TRUE(k.Shown(drop)) << "a balloon stays until its owner hides it";
    drop->Hide();
    drop->Hide();  // a second hide of a pooled effect does nothing
    EXPECT_FALSE(k.Shown(drop));
}

// The pools live in their installer: once it is gone the service's handles to them read as
// empty, and Show gives nothing instead of spawning from a destroyed pool.
TEST(EffectManagerTest, ShowGivesNothingOnceThePoolsInstallerIsDestroyed) {
    EffectScene<Effect_balloon> k;
    ASSERT_NE(k.manager->Show(TypeEffect::Toxic, {1, 2, 3}), nullptr);
    k.engine.Destroy(k.factory);
    k.Frame();
    EXPECT_FALSE(k.manager->DropWater_Factory);
    EXPECT_FALSE(k.manager->Toxic_Factory);
    EXPECT_EQ(k.manager->Show(TypeEffect::DropWater, {0, 0, 0}), nullptr);
    EXPECT_EQ(k.manager->Show(TypeEffect::Toxic, {0, 0, 0}), nullptr);
}

template <class T>
void ExpectHidesItselfAfter(float seconds, Vector3 endPosition) {
    EffectScene<T> k;
    // off the origin on every axis, so that a move to a place and a move by a distance differ
    AbstractEffect* e = k.manager->Show(TypeEffect::DropWater, {3, 2.5f, 7});
    k.Run(seconds - 0.1f);
    EXPECT_TRUE(k.Shown(e)) << sg::TypeDisplayName(typeid(T));
    k.Run(0.14f);
    EXPECT_FALSE(k.Shown(e)) << sg::TypeDisplayName(typeid(T));
    EXPECT_NEAR((e->transform()->position() - endPosition).magnitude(), 0.0f, 1e-3f)
        << sg::TypeDisplayName(typeid(T));
}

TEST(EffectManagerTest, TimedKindsHideThemselves) {
    ExpectHidesItselfAfter<Effect_std>(10.0f, {3, 2.5f, 7});
    ExpectHidesItselfAfter<Effect_balloonUp>(2.0f, {3, 10, 7});  // to world y 10
    ExpectHidesItselfAfter<Effect_Pulj>(5.0f, {3, 2.5f, 7 - 200});  // 200 along -z
}

TEST(EffectManagerTest, MagicHidesThreeRealSecondsAfterItsScaleEvenWhenTimeStands) {
    EffectScene<Effect_magic> k;
    auto* e = static_cast<Effect_magic*>(k.manager->Show(TypeEffect::DropWater, {0, 0, 0}));
    // Longer than the three seconds of the countdown, which shows that Go_NewScale starts it and
    // not Show.
    k.Run(5.0f);
    EXPECT_TRUE(k.Shown(e)) << "nothing hides it before Go_NewScale";
    // With the time scale at 0 a countdown in scaled time would stand still and the effect would
    // stay visible.
    k.engine.SetTimeScale(0.0f);
    e->Go_NewScale(2.0f);
    EXPECT_EQ(e->transform()->localScale(), Vector3(2, 2, 2));
    // 2.9 s and then 3.04 s bracket the three seconds; the new scale itself applied at once,
    // before any frame.
    k.Run(2.9f);
    EXPECT_TRUE(k.Shown(e));
    k.Run(0.14f);
    EXPECT_FALSE(k.Shown(e));
}

TEST(EffectManagerTest, CanEatHiddenDuringItsSpinSpinsAfreshNextTime) {
    EffectScene<Effect_CanEat> k;
    auto* e = static_cast<Effect_CanEat*>(k.manager->Show(TypeEffect::DropWater, {0, 0, 0}));
    e->Go_NewScale(3.0f);
    // Growing takes this first second, and the turning starts after it.
    k.Run(1.0f);
    EXPECT_NEAR(e->transform()->localScale().x, 3.0f, 1e-3f);
    // A quarter turn takes 0.7 s, so 1.05 s gives 1.5 * 90 = 135 degrees. The tolerance of 2
    // degrees covers frame steps.
    k.Run(1.05f);  // 1.5 quarter turns into the spin
    EXPECT_NEAR(e->transform()->localEulerAngles().y, 135.0f, 2.0f);
    // Hiding has to end the sequence. Left running, it would go on turning the same object after
    // the pool hands it out again.
    e->Hide();
    EXPECT_FALSE(e->mySequence.IsActive());
    auto* again = static_cast<Effect_CanEat*>(k.manager->Show(TypeEffect::DropWater, {0, 0, 0}));
    // The checks that follow say something about reuse just because this is the very same object.
    ASSERT_EQ(again, e);
    e->Go_NewScale(1.0f);
    k.Run(1.0f);
    EXPECT_NEAR(e->transform()->localEulerAngles().y, 0.0f, 2.0f) << "still, while it grows";
    // Half of a 0.7 s quarter turn is 45 degrees, so the spin began again from 0 and not from the
    // 135 it was stopped at.
    k.Run(0.35f);
    EXPECT_NEAR(e->transform()->localEulerAngles().y, 45.0f, 2.0f);
}

// An effect hidden by its owner before its own timer or move has run out is shown again from
// the same copy: nothing of its first use acts on the second.
TEST(EffectManagerTest, AnEffectHiddenEarlyStartsItsNextUseClean) {
    {
        EffectScene<Effect_magic> k;  // its own hide, 3 real seconds after Go_NewScale
        auto* e = static_cast<Effect_magic*>(k.manager->Show(TypeEffect::DropWater, {0, 0, 0}));
        e->Go_NewScale(1.0f);
        k.Run(1.0f);
        e->Hide();
        ASSERT_EQ(k.manager->Show(TypeEffect::DropWater, {0, 0, 0}), e);
        k.Run(0.5f);
        e->Go_NewScale(1.0f);
        k.Run(2.0f);  // the first use's hide was due 1.5 s ago
        EXPECT_TRUE(k.Shown(e)) << "the first use's hide hid the second";
        k.Run(1.1f);
        EXPECT_FALSE(k.Shown(e));
    }
    {
        EffectScene<Effect_Pulj> k;  // its flight of 5 s along -z
        AbstractEffect* e = k.manager->Show(TypeEffect::DropWater, {0, 0, 0});
        k.Run(1.0f);
        e->Hide();
        ASSERT_EQ(k.manager->Show(TypeEffect::DropWater, {5, 0, 0}), e);
        k.Run(4.5f);
        EXPECT_TRUE(k.Shown(e)) << "the first flight's end hid the second";
        EXPECT_NEAR(e->transform()->position().x, 5.0f, 1e-3f) << "the first flight still moves it";
        EXPECT_NEAR(e->transform()->position().z, -180.0f, 1.0f);
    }
}

// A text service with a config of height 2 over 4 s and a pool of one text.
struct TextScene : KitScene {
    TextScene() {
        Build([&] {
            sg::GameObject* config = Object("TextConfig");
            sg::GameObject* text = Template("TextTemplate");
            text->AddComponent<TextStd>();
            // Nothing here assigns tmp_Text, so the label has to be picked up from this child.
            UiObject("Label", text)->AddComponent<sg::Text>();
            sg::GameObject* root = Object("Texts");
            root->AddComponent<TextFactory>()->sablon.Reset(text);
            root->GetComponent<TextFactory>()->poolSize = 1;
            manager = root->AddComponent<TextManager>();
            // Height and time are left as a new TextConfig has them; the tests count on 2 units
            // and 4 s.
            manager->_textConfig.Reset(config->AddComponent<TextConfig>());
            parent = Object("Parent");
        });
    }
    TextManager* manager = nullptr;
    sg::GameObject* parent = nullptr;
};

TEST(TextManagerTest, TextRisesUnderItsParentAndIsDeletedWhenTheRiseEnds) {
    TextScene k;
    AbstractText* t = k.manager->Creat(k.parent->transform(), {1, 1, 0}, "+5");
    auto* std = static_cast<TextStd*>(t);
    EXPECT_EQ(std->tmp_Text->text, "+5");
    EXPECT_EQ(t->transform()->parent(), k.parent->transform());
    EXPECT_TRUE(k.manager->ListText.Contains(t));
    k.Run(2.0f);
    // OutQuad at half time gives 1 - 0.5 * 0.5 = 0.75, and 1 + 0.75 * 2 = 2.5.
    const float y = t->transform()->position().y;
    EXPECT_NEAR(y, 2.5f, 1e-3f) << "OutQuad: three quarters of the rise in half the time";
    k.Run(2.04f);
    EXPECT_FLOAT_EQ(t->transform()->position().y, 3.0f);
    EXPECT_EQ(t->pool, nullptr);
    EXPECT_TRUE(k.manager->ListText.empty());

    // The last two arguments are the font size and a height of its own; the rise still lasts the 4
    // s of the config, from y 0 to 5.
    AbstractText* big = k.manager->Creat(k.parent->transform(), {0, 0, 0}, "x", 80.0f, 5.0f);
    EXPECT_FLOAT_EQ(static_cast<TextStd*>(big)->tmp_Text->fontSize, 80.0f);
    k.Run(4.04f);
    EXPECT_FLOAT_EQ(big->transform()->position().y, 5.0f) << "its own height, the config's time";
    EXPECT_EQ(big->pool, nullptr);
}

// Under a parent off the origin and scaled 2, the text starts at the world point given and rises
// by its height in the parent's units: twice that in the world.
TEST(TextManagerTest, TextRisesInItsParentsUnits) {
    TextScene k;
    k.parent->transform()->SetPosition({5, -3, 2});
    k.parent->transform()->SetLocalScale({2, 2, 2});
    const Vector3 at{4, -1, 2.5f};
    AbstractText* t = k.manager->Creat(k.parent->transform(), at, "+3");
    EXPECT_LT((t->transform()->position() - at).magnitude(), 1e-4f);
    const Vector3 local = t->transform()->localPosition();
    k.Run(4.04f);
    EXPECT_NEAR(t->transform()->localPosition().y, local.y + 2, 1e-4f);
    EXPECT_NEAR(t->transform()->position().y, at.y + 4, 1e-3f);
    EXPECT_NEAR(t->transform()->position().x, at.x, 1e-4f);
}

TEST(TextManagerTest, TextWithoutAParentRisesOnTheCanvasFromTheScreenPointOfItsWorldPoint) {
    TextScene k;
    k.manager->canvas.Reset(k.canvas);
    const Vector3 at{3, 1, 5};
    AbstractText* t = k.manager->Creat(nullptr, at, "+1");
    EXPECT_EQ(t->transform()->parent(), k.canvas->transform()) << "labels are drawn only on a canvas";
    // On the canvas the position is in screen pixels, so it is compared with the projected point
    // and not with `at`.
    const Vector3 start = k.camera->WorldToScreenPoint(at);
    EXPECT_NEAR(t->transform()->position().x, start.x, 0.01f);
    EXPECT_NEAR(t->transform()->position().y, start.y, 0.01f);
    k.Run(4.04f);
    EXPECT_EQ(t->pool, nullptr);
    // The end is the projection of the point 2 world units higher. The rise in pixels thus depends
    // on the depth of the text in front of the camera.
    const Vector3 top = k.camera->WorldToScreenPoint(at + Vector3(0, 2, 0));
    EXPECT_NEAR(t->transform()->position().y, top.y, 0.05f) << "as far as 2 world units rise there";
    EXPECT_NEAR(t->transform()->position().x, start.x, 0.01f);

    AbstractText* placed = k.manager->Creat(k.parent->transform(), at, "+2");
    EXPECT_EQ(placed->transform()->parent(), k.parent->transform()) << "a given parent keeps its text";
    EXPECT_EQ(placed->transform()->position(), at);
    k.Run(4.04f);
    // Under a given parent the rise stays in world units, from 1 to 3, although the manager now
    // has a canvas.
    EXPECT_FLOAT_EQ(placed->transform()->position().y, 3.0f);
}

TEST(TextManagerTest, TextDeletedWhileRisingIsNotDeletedAgainWhenItsOldRiseWouldEnd) {
    TextScene k;
    AbstractText* first = k.manager->Creat(k.parent->transform(), {0, 0, 0}, "a");
    k.Run(1.0f);
    k.manager->Del(first);
    k.manager->Del(first);  // a second delete is ignored
    AbstractText* second = k.manager->Creat(k.parent->transform(), {0, 0, 0}, "b");
    ASSERT_EQ(second, first) << "the pool of one hands the same text out again";
    // The first rise would have ended at 4 s and the second, begun at 1 s, ends at 5 s. This run
    // stops at 4.5 s, between the two; the last one reaches 5.1 s.
    k.Run(3.5f);  // past the end of the first rise
    EXPECT_NE(second->pool, nullptr) << "the first rise was stopped when the text went back";
    EXPECT_TRUE(k.manager->ListText.Contains(second));
    k.Run(0.6f);
    EXPECT_EQ(second->pool, nullptr);
}

// A clock-timer service on the canvas, with a timer template of a green circle, a strip and two
// red symbols.
struct ClockScene : KitScene {
    ClockScene() {
        Build([&] {
            sg::GameObject* t = Template("ClockTemplate");
            // Anchored to the corner, the timer has an anchoredPosition that can be compared with
            // canvas points.
            t->AddComponent<sg::RectTransform>()->SetAnchors({0, 0}, {0, 0});
            auto* timer = t->AddComponent<ClockTimer>();
            timer->krugGreen.Reset(UiObject("Green", t));
            timer->krugGreenPolosa.Reset(UiObject("Strip", t));
            timer->krugGreenPolosa->AddComponent<sg::Image>();
            // The order matters: the symbol number passed to Show_ClockTimer is an index into this
            // list.
            for (const char* n : {"Red0", "Red1"}) timer->krugRedS.emplace_back(UiObject(n, t));
            sg::GameObject* root = UiObject("Clocks", canvas->gameObject());
            root->AddComponent<ClockTimerFactory>()->sablon.Reset(t);
            manager = root->AddComponent<ClockTimerManager>();
        });
        Frame();
    }
    ClockTimerManager* manager = nullptr;
};

bool On(const sg::Ref<sg::GameObject>& g) {
    return g->activeSelf();
}

TEST(ClockTimerTest, PhasesRunForTheirShareOfTheirDurationsAndTheEndSwitchesAllOff) {
    struct Case {
        float procent1, dur1, procent2, dur2;
        int nSprit;
        float greenEnds, redEnds;  // seconds after the call; -1: the phase is skipped
    };
    const Case cases[] = {
        {0.5f, 4.0f, 0.5f, 2.0f, 1, 2.0f, 3.0f},  // half full: 2 s of green; half the red
        {0.0f, 1.0f, 0.0f, 1.0f, 1, 1.0f, 2.0f},  // 0 means the whole duration
        {1.0f, 4.0f, 0.0f, 1.0f, 1, -1.0f, 1.0f}, {0.0f, 1.0f, 1.0f, 9.0f, 1, 1.0f, -1.0f},
        {0.0f, 1.0f, 0.0f, 2.0f, 0, 1.0f, 16.0f},  // symbol 0 spins 50 half-turns of 0.3 s
        // shares other than a half, so that the share and what is left of it differ
        {0.25f, 4.0f, 0.25f, 2.0f, 1, 3.0f, 4.5f},
        {0.75f, 2.0f, 0.5f, 4.0f, 0, 0.5f, 15.5f},  // the spin takes no share
    };
    for (const Case& c : cases) {
        ClockScene k;
        SCOPED_TRACE(testing::Message() << c.procent1 << " " << c.procent2 << " symbol " << c.nSprit);
        auto* t = static_cast<ClockTimer*>(
            k.manager->Show_ClockTimer({0, 0, 0}, c.procent1, c.dur1, c.procent2, c.dur2, c.nSprit));
        EXPECT_EQ(t->_rectTransform->anchoredPosition(), Vector2(540, 960));
        const auto& red = t->krugRedS[static_cast<std::size_t>(c.nSprit)];
        if (c.greenEnds > 0) {
            EXPECT_TRUE(On(t->krugGreen) && On(t->krugGreenPolosa));
            EXPECT_FLOAT_EQ(t->krugGreenPolosa_Image->fillAmount, c.procent1);
            k.Run(c.greenEnds / 2);
            EXPECT_NEAR(t->krugGreenPolosa_Image->fillAmount, (1.0f + c.procent1) / 2, 0.03f)
                << "filling evenly, halfway";
            k.Run(c.greenEnds / 2 - 0.1f);
            EXPECT_TRUE(On(t->krugGreen));
            EXPECT_LT(t->krugGreenPolosa_Image->fillAmount, 1.0f);
            k.Run(0.14f);
        }
        if (c.redEnds > 0) {
            const float start = c.greenEnds > 0 ? c.greenEnds + 0.04f : 0.0f;
            if (start == 0.0f) k.Frame();
            EXPECT_FALSE(On(t->krugGreen));
            EXPECT_TRUE(On(red));
            k.Run(c.redEnds - start - 0.2f);
            EXPECT_TRUE(On(red));
            k.Run(0.3f);
        } else {
            k.Frame();
        }
        EXPECT_FALSE(On(red)) << "the final step";
        EXPECT_FALSE(On(t->krugGreen));
        EXPECT_EQ(red->transform()->localScale(), Vector3(1, 1, 1));
        EXPECT_NE(t->pool, nullptr) << "the owner gives a timer back";
        t->Hide_ClockTimer();
        EXPECT_EQ(t->pool, nullptr);
    }
}

TEST(ClockTimerTest, StandsAtTheCanvasPointOfItsWorldPointOnAScaledCanvas) {
    ClockScene k;
    k.canvas->scaleMode = sg::Canvas::ScaleMode::ConstantPixelSize;
    k.canvas->constantScaleFactor = 2.0f;
    const Vector3 at{2.0f, -1.5f, 1.0f};
    auto* t = static_cast<ClockTimer*>(k.manager->Show_ClockTimer(at, 0.0f, 1.0f, 0.0f, 1.0f, 1));
    const Vector2 expected = k.camera->WorldToScreenPoint(at).xy() / 2.0f;
    EXPECT_NEAR((t->_rectTransform->anchoredPosition() - expected).magnitude(), 0.0f, 1e-3f);
    EXPECT_GT((expected - Vector2(270, 480)).magnitude(), 10.0f) << "off the middle";
}

// A timer shown again while it runs starts over: the first run's later steps never come (its red
// phase would begin at 1 s, its end at 2 s); the second run's phases end at their own times.
TEST(ClockTimerTest, ShownAgainWhileRunningItFollowsOnlyTheNewRun) {
    ClockScene k;
    auto* t = static_cast<ClockTimer*>(k.manager->Show_ClockTimer({0, 0, 0}, 0.0f, 1.0f, 0.0f, 1.0f, 1));
    k.Run(0.5f);
    t->Show_ClockTimer({100, 200}, 0.0f, 2.0f, 0.0f, 1.0f, 1);
    EXPECT_EQ(t->_rectTransform->anchoredPosition(), Vector2(100, 200));
    EXPECT_FLOAT_EQ(t->krugGreenPolosa_Image->fillAmount, 0.0f) << "the strip starts empty again";
    k.Run(0.7f);  // 1.2 s: the first run's red phase would be on
    EXPECT_TRUE(On(t->krugGreen));
    EXPECT_FALSE(On(t->krugRedS[1]));
    k.Run(1.1f);  // 2.3 s: the first run would have ended
    EXPECT_TRUE(On(t->krugGreen));
    EXPECT_NEAR(t->krugGreenPolosa_Image->fillAmount, 0.9f, 0.03f);
    k.Run(0.3f);  // 2.6 s: the second run's red phase
    EXPECT_FALSE(On(t->krugGreen));
    EXPECT_TRUE(On(t->krugRedS[1]));
    k.Run(0.8f);  // 3.4 s
    EXPECT_TRUE(On(t->krugRedS[1]));
    k.Run(0.2f);  // 3.6 s: the end
    EXPECT_FALSE(On(t->krugRedS[1]));
    EXPECT_FALSE(On(t->krugGreen));
}

TEST(ClockTimerTest, SkippedGreenPhaseLeavesTheCirclesAsTheyWere) {
    ClockScene k;
    auto* t = static_cast<ClockTimer*>(k.manager->Show_ClockTimer({0, 0, 0}, 0.0f, 1.0f, 1.0f, 1.0f, 1));
    t->Hide_ClockTimer();
    // Switched on by hand to stand for what an earlier use could leave behind on a pooled timer.
    t->krugGreen->SetActive(true);
    t->krugRedS[0]->SetActive(true);
    auto* again = static_cast<ClockTimer*>(k.manager->Show_ClockTimer({0, 0, 0}, 1.0f, 1.0f, 0.0f, 1.0f, 1));
    ASSERT_EQ(again, t);
    // Asked before any frame runs, so this is about what the call itself touches.
    EXPECT_TRUE(On(t->krugRedS[0])) << "no green phase: the reds are not switched off";
    EXPECT_TRUE(On(t->krugGreen));
}

}  // namespace
}  // namespace sg::test
