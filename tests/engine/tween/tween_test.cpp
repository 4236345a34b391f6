/*
 * Drives single tweens through an engine in fixed frames and checks the values they write, the
 * callbacks they fire and how long they live. A tween is made on a target, set up by chained
 * calls, and first reads its start value in a later frame, except where From writes one at once.
 * Most tests therefore create, run for a time and compare with the value worked out by hand, with
 * a linear ease where the numbers should be simple. Others look at the manager behind the handles:
 * its counts, its capacity and the reuse of slots. The shared fixture gives each test a fresh
 * engine, scene and target.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/tweens.h"

using namespace sg;

namespace {

// Frames of exactly representable length, so that times add up without rounding.
constexpr float kDt = 0.125f;

class TweenTest : public ::testing::Test {
protected:
    // Rounds to whole frames, so pass multiples of kDt: 0.375 is three frames.
    void Run(float seconds) { engine.Run(static_cast<int>(std::lround(seconds / kDt)), kDt); }
    GameObject* Make(const char* name) { return scene.CreateGameObject(name); }

    // Declared first because the members below are initialized from it, and destroyed last for the
    // same reason.
    Engine engine;
    Scene& scene = engine.CreateScene("s");
    GameObject* go = scene.CreateGameObject("a");
    Transform* t = go->transform();
    TweenManager& manager = TweenManager::Of(engine);
    std::vector<std::string> events;
};

// A target with plain values, which the tests reach by address, through getter and setter, or as
// the receiver of a callback.
struct Counter : Component {
    int hits = 0;
    float value = 0;
    Color color{1, 0, 0, 1};
    void Hit() { ++hits; }
    Color GetColor() const { return color; }
    void SetColor(Color c) { color = c; }
};

TEST_F(TweenTest, MovesOverItsDurationAndCompletesOnce) {
    auto* fly = go->AddComponent<Counter>();
    // The method is a template argument and the component its receiver, so no lambda is needed.
    Tween tw = Tweens::Move(t, {0, 10, 0}, 2.0f).SetEase(Ease::Linear).OnComplete<&Counter::Hit>(fly);
    EXPECT_TRUE(tw.IsActive());
    Run(1.0f);
    EXPECT_EQ(t->position(), Vector3(0, 5, 0));
    EXPECT_EQ(fly->hits, 0);
    Run(1.0f);
    EXPECT_EQ(t->position(), Vector3(0, 10, 0));
    EXPECT_EQ(fly->hits, 1);
    EXPECT_FALSE(tw.IsActive());
    // Runs on past the end, to catch a second completion.
    Run(1.0f);
    EXPECT_EQ(fly->hits, 1) << "a completed tween is gone";
    EXPECT_EQ(manager.TweenCount(), 0);
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndCanBeChanged) {
    EXPECT_EQ(manager.defaultEase(), Ease::OutQuad);
    Tweens::LocalMoveX(t, 1.0f, 1.0f);
    Run(0.5f);
    // OutQuad at half time is 1 - 0.5^2 = 0.75.
    EXPECT_NEAR(t->localPosition().x, 0.75f, 1e-5f);

    // The tween checked against the new default is made after this call.
    manager.SetDefaultEase(Ease::Linear);
    Transform* other = Make("b")->transform();
    Tweens::LocalMoveX(other, 1.0f, 1.0f);
    Run(0.5f);
    EXPECT_NEAR(other->localPosition().x, 0.5f, 1e-5f);
}

TEST_F(TweenTest, SpeedBasedDurationFollowsTheDistanceAtStart) {
    t->SetPosition({0, 0, 0});
    // Here 5 is a speed. The distance is 10 when the tween is made, which would take 2 s.
    Tween tw = Tweens::Move(t, {6, 8, 0}, 5.0f).SetSpeedBased().SetEase(Ease::Linear);
    t->SetPosition({3, 4, 0});  // moved before the tween's first update: 5 units to go at 5 per second
    Run(0.5f);
    // Measured from the place at the first update, so 5 units at 5 per second take 1 s. Halfway
    // from (3, 4) to (6, 8) is (4.5, 6).
    EXPECT_FLOAT_EQ(tw.Duration(), 1.0f);
    EXPECT_EQ(t->position(), Vector3(4.5f, 6, 0));
    Run(0.5f);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_EQ(t->position(), Vector3(6, 8, 0));
}

TEST_F(TweenTest, FromTweensJumpAtOnceAndTravelBack) {
    t->SetPosition({1, 2, 3});
    // Without an argument, From swaps the ends: the given value becomes the start and the present
    // position the end.
    Tweens::Move(t, {1, 12, 3}, 1.0f).SetEase(Ease::Linear).From();
    EXPECT_EQ(t->position(), Vector3(1, 12, 3)) << "the jump happens when From is called";
    Run(0.5f);
    EXPECT_EQ(t->position(), Vector3(1, 7, 3));
    Run(0.5f);
    EXPECT_EQ(t->position(), Vector3(1, 2, 3));

    // From a value of one's own to the given end, through member accessors.
    auto* c = go->AddComponent<Counter>();
    // With a value, From sets only the start, and the given colour stays the end. The red the
    // component held plays no part.
    Tweens::To<&Counter::GetColor, &Counter::SetColor>(c, Color(0, 0, 1, 1), 1.0f)
        .SetEase(Ease::Linear)
        .From(Color(0, 1, 0, 1));
    EXPECT_EQ(c->color, Color(0, 1, 0, 1));
    Run(0.5f);
    EXPECT_EQ(c->color, Color(0, 0.5f, 0.5f, 1));
}

// Getter and setter with the const, noexcept and reference forms of an ordinary accessor, which
// the tween has to accept too.
struct Panel : Component {
    Vector2 anchored{10, 20};
    Vector2 anchoredPosition() const noexcept { return anchored; }
    void SetAnchoredPosition(const Vector2& p) { anchored = p; }
};

// A panel slides in from 100 units above its authored place with OutElastic, as result screens do.
TEST_F(TweenTest, SlideInIsARelativeFromTweenOfAMemberValue) {
    auto* panel = go->AddComponent<Panel>();
    // With From(true) the given value is an offset: the start is (10, 20) + (0, 100), and the end
    // is the authored place.
    Tween slide =
        Tweens::To<&Panel::anchoredPosition, &Panel::SetAnchoredPosition>(panel, Vector2{0, 100}, 2.0f)
            .SetEase(Ease::OutElastic)
            .From(true);
    EXPECT_EQ(panel->anchored, Vector2(10, 120));
    float lowest = 1000;
    // Sixteen frames. In the second the ease is at about 1.36, which puts y near -16, far below
    // the place.
    while (slide.IsActive()) {
        engine.Tick(kDt);
        lowest = std::min(lowest, panel->anchored.y);
    }
    EXPECT_LT(lowest, 19.0f) << "the elastic ease swings past the place";
    EXPECT_EQ(panel->anchored, Vector2(10, 20));

    // One axis of the same value, from a float.
    Tweens::To<&Panel::anchoredPosition, &Panel::SetAnchoredPosition>(panel, Vector2{0, 50}, 1.0f)
        .SetEase(Ease::Linear)
        .SetAxis(TweenAxis::Y)
        .From(0.0f);
    // Only y jumps. The 0 in the tween's x is not used, and x keeps its 10.
    EXPECT_EQ(panel->anchored, Vector2(10, 0));
    Run(0.5f);
    EXPECT_EQ(panel->anchored, Vector2(10, 25));
}

TEST_F(TweenTest, RelativeSingleAxisTweenLeavesTheOtherAxesToOthers) {
    t->SetLocalPosition({1, 1, 1});
    // Relative to the y at the start, so the end is 1 + 2 = 3.
    Tweens::LocalMoveY(t, 2.0f, 1.0f).SetRelative().SetEase(Ease::Linear);
    Run(0.5f);
    // If the tween wrote the whole vector, these two values would be lost in the next frame.
    t->SetLocalPosition({5, t->localPosition().y, 7});  // game code moves the other axes meanwhile
    Run(0.5f);
    EXPECT_EQ(t->localPosition(), Vector3(5, 3, 7));
}

struct LoopCase {
    LoopType type;
    // Value a quarter into the second loop, and below it the value left when both loops are over.
    float atOneAndAQuarter;
    float atEnd;
};
// Takes the engine and target from the fixture and adds the loop type as a parameter.
class TweenLoopTest : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoopTest, SecondLoopFollowsTheLoopType) {
    const LoopCase c = GetParam();
    Counter* holder = go->AddComponent<Counter>();
    Tweens::To(holder, &holder->value, 1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(2, c.type);
    Run(1.25f);
    EXPECT_NEAR(holder->value, c.atOneAndAQuarter, 1e-5f);
    Run(0.75f);
    EXPECT_NEAR(holder->value, c.atEnd, 1e-5f);
    EXPECT_EQ(manager.TweenCount(), 0);
}

// At 1.25 s a restart is at 0.25 again, a yoyo is on its way back at 1 - 0.25, and an incremental
// loop goes on from 1. They end at 1, at the start value 0, and at 2.
INSTANTIATE_TEST_SUITE_P(Loops, TweenLoopTest,
                         ::testing::Values(LoopCase{LoopType::Restart, 0.25f, 1.0f},
                                           LoopCase{LoopType::Yoyo, 0.75f, 0.0f},
                                           LoopCase{LoopType::Incremental, 1.25f, 2.0f}));

TEST_F(TweenTest, EndlessLoopsKeepRunning) {
    auto* holder = go->AddComponent<Counter>();
    Tween tw = Tweens::To(holder, &holder->value, 1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(-1);
    Run(100.5f);
    EXPECT_TRUE(tw.IsActive());
    EXPECT_EQ(tw.CompletedLoops(), 100);
    EXPECT_NEAR(holder->value, 0.5f, 1e-3f);
    // As long as it loops without end, the length reads -1.
    EXPECT_FLOAT_EQ(tw.Duration(), -1.0f);
}

TEST_F(TweenTest, RotationsGoTheShortWayOrBeyond360) {
    Tweens::Rotate(t, {0, 270, 0}, 1.0f).SetEase(Ease::Linear);
    Run(0.5f);
    // Halfway along -90 is -45, which reads as 315. The long way would show 135.
    EXPECT_NEAR(t->eulerAngles().y, 315.0f, 1e-2f) << "Fast turns -90 degrees, not +270";
    Run(0.5f);

    Transform* spin = Make("spin")->transform();
    // The end is the same orientation as the start, so the short way would not turn at all.
    Tweens::LocalRotate(spin, {0, 0, 360}, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_NEAR(spin->localEulerAngles().z, 180.0f, 1e-2f) << "half of a full turn";
    Run(0.25f);
    EXPECT_NEAR(spin->localEulerAngles().z, 270.0f, 1e-2f);
}

TEST_F(TweenTest, FadeChangesOnlyTheAlpha) {
    auto* c = go->AddComponent<Counter>();
    Tweens::Fade<&Counter::GetColor, &Counter::SetColor>(c, 0.0f, 1.0f).SetEase(Ease::Linear);
    Run(0.5f);
    // The setter takes a whole colour, so each update has to read the present one and replace just
    // its alpha.
    c->color.g = 1;  // another writer changes a colour channel meanwhile
    Run(0.5f);
    EXPECT_EQ(c->color, Color(1, 1, 0, 0));
}

TEST_F(TweenTest, GetterSetterFormsReachTheValueThroughTheirContext) {
    auto* c = go->AddComponent<Counter>();
    float plain = 0;
    // The owner and the context are separate here: the component is the target, while the
    // functions get the address of the local. The local has to outlive the tween.
    Tweens::To<float>(
        c, &plain, [](void* p) { return *static_cast<float*>(p); },
        [](void* p, float v) { *static_cast<float*>(p) = v; }, 4.0f, 1.0f)
        .SetEase(Ease::Linear);
    // Here the functions receive the target itself, already typed.
    Tweens::To(
        c, [](Counter* k) { return k->value; }, [](Counter* k, float v) { k->value = v; }, 8.0f, 1.0f)
        .SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_FLOAT_EQ(plain, 2.0f);
    EXPECT_FLOAT_EQ(c->value, 4.0f);
}

TEST_F(TweenTest, DelayedCallsOnScaledAndUnscaledTime) {
    int scaled = 0, unscaled = 0;
    Tweens::DelayedCall(engine, 0.5f, [&scaled] { ++scaled; });
    // The last argument puts the call on unscaled time.
    Tweens::DelayedCall(
        engine, 0.5f, [&unscaled] { ++unscaled; }, true);
    engine.SetTimeScale(0);
    Run(1.0f);
    EXPECT_EQ(unscaled, 1) << "real time runs at time scale 0";
    EXPECT_EQ(scaled, 0) << "game time stands still";
    engine.SetTimeScale(1);
    // Three of the four frames it needs. The second that passed at scale 0 has not counted.
    Run(0.375f);
    EXPECT_EQ(scaled, 0);
    Run(0.125f);
    EXPECT_EQ(scaled, 1);
    EXPECT_EQ(unscaled, 1);
}

TEST_F(TweenTest, IndependentUpdateIgnoresTheTimeScale) {
    Transform* independent = Make("b")->transform();
    Tweens::LocalMoveX(t, 1.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::LocalMoveX(independent, 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    engine.SetTimeScale(0.5f);
    // One real second at scale 0.5 is half a second of game time, so the first tween is only
    // halfway.
    Run(1.0f);
    EXPECT_FLOAT_EQ(t->localPosition().x, 0.5f);
    EXPECT_FLOAT_EQ(independent->localPosition().x, 1.0f);
}

// A tween made during a frame starts counting with the next frame, like an invoke: both of these
// fire in the same frame, and a delayed call of 0 fires in the tween update of its own frame,
// after the per-frame callbacks and before the late ones.
TEST_F(TweenTest, TimeCountsFromTheFrameAfterCreationLikeAnInvoke) {
    // Starts all three timers in its first Update and writes each event with its frame number.
    struct Starter : Component {
        std::vector<std::string>* log = nullptr;
        bool made = false;
        // Invoke finds a method by its name, so the name has to be registered here.
        static void RegisterNamed(NamedCalls& calls) { calls.Method<&Starter::Invoked>("Invoked"); }
        void Note(const std::string& what) {
            log->push_back(what + " " + std::to_string(engine().time().frameCount));
        }
        void Invoked() { Note("invoke"); }
        void Update() override {
            if (made) return;
            made = true;
            Note("update");
            Tweens::DelayedCall(this, 0.0f, [this] { Note("now"); });
            Tweens::DelayedCall(this, 0.5f, [this] { Note("delayed"); });
            Invoke("Invoked", 0.5f);
        }
        void LateUpdate() override {
            // Two entries exist only once "update" and "now" are both written, so "late" appears
            // in the first frame only if the zero delay came before it.
            if (log->size() == 2) Note("late");
        }
    };
    auto* s = go->AddComponent<Starter>();
    // Set before the first frame, since Note writes through this pointer without a check.
    s->log = &events;
    Run(1.0f);
    // Made in frame 1 and counted from frame 2, half a second is four frames and ends in frame 5.
    EXPECT_EQ(events, (std::vector<std::string>{"update 1", "now 1", "late 1", "invoke 5", "delayed 5"}));
}

// Whether to complete, where the target then stays, and the callbacks expected in their order.
struct KillCase {
    bool complete;
    float x;
    std::vector<std::string> events;
};
class TweenKillTest : public TweenTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(TweenKillTest, KillStopsOrCompletes) {
    const KillCase c = GetParam();
    Tween tw = Tweens::LocalMoveX(t, 1.0f, 1.0f)
                   .SetEase(Ease::Linear)
                   .OnComplete([this] { events.push_back("complete"); })
                   .OnKill([this] { events.push_back("kill"); });
    Run(0.5f);
    tw.Kill(c.complete);
    EXPECT_FALSE(tw.IsActive());
    // Time goes on after the kill to show that the target no longer moves.
    Run(1.0f);
    EXPECT_FLOAT_EQ(t->localPosition().x, c.x);
    EXPECT_EQ(events, c.events);
    tw.Kill(true);  // a dead handle does nothing
    EXPECT_EQ(events, c.events);
}

// A plain kill leaves the target halfway and fires only the kill callback. With completion it goes
// to the end first, and both callbacks fire.
INSTANTIATE_TEST_SUITE_P(Kill, TweenKillTest,
                         ::testing::Values(KillCase{false, 0.5f, {"kill"}},
                                           KillCase{true, 1.0f, {"complete", "kill"}}));

TEST_F(TweenTest, KillByTargetStopsOnlyThatTargetsTweens) {
    Transform* other = Make("b")->transform();
    Tween a1 = Tweens::LocalMoveX(t, 1.0f, 1.0f);
    Tween a2 = Tweens::Scale(t, 2.0f, 1.0f);
    Tween b = Tweens::LocalMoveX(other, 1.0f, 1.0f);
    EXPECT_TRUE(Tweens::IsTweening(t));
    // Returns how many tweens it stopped, here the move and the scale.
    EXPECT_EQ(Tweens::Kill(t), 2);
    EXPECT_FALSE(a1.IsActive());
    EXPECT_FALSE(a2.IsActive());
    EXPECT_FALSE(Tweens::IsTweening(t));
    EXPECT_TRUE(b.IsActive());
    Run(1.0f);
    // No frame ran before the kill, so the target never left its start.
    EXPECT_EQ(t->localPosition(), Vector3(0, 0, 0));
    EXPECT_FLOAT_EQ(other->localPosition().x, 1.0f);
    EXPECT_EQ(Tweens::Kill(t, true), 0);
}

TEST_F(TweenTest, DestroyedTargetStopsSilently) {
    auto* owner = go->AddComponent<Counter>();
    int calls = 0;
    Tween move = Tweens::LocalMoveX(t, 1.0f, 1.0f)
                     .OnUpdate([&calls] { ++calls; })
                     .OnComplete([&calls] { ++calls; })
                     .OnKill([&calls] { ++calls; });
    // Belongs to a component of the object, so it has to go with the object too.
    Tween call = Tweens::DelayedCall<&Counter::Hit>(owner, 0.5f);
    Run(0.25f);
    engine.Destroy(go);
    engine.Tick(kDt);  // the object lives out the frame it is destroyed in
    // Updates up to here may count, so the check compares with this number and not with zero.
    const int before = calls;
    // Long enough to pass both the delayed call and the end of the move.
    Run(1.0f);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(call.IsActive());
    EXPECT_EQ(calls, before) << "no callback after the target is gone";
    EXPECT_EQ(manager.TweenCount(), 0);
}

TEST_F(TweenTest, CapacityGrowsWithAWarning) {
    // Two tweens and one sequence, so the third tween and the second sequence each go over.
    manager.SetCapacity(2, 1);
    LogCapture log;
    std::vector<Tween> tweens;
    for (int i = 0; i < 2; ++i) tweens.push_back(Tweens::LocalMoveX(Make("x")->transform(), 1.0f, 1.0f));
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << "within the capacity";
    // SetEase is called right after the capacity grew, so the handle has to stay valid across the
    // growth.
    tweens.push_back(Tweens::LocalMoveX(t, 1.0f, 1.0f).SetEase(Ease::Linear));
    Tweens::CreateSequence(engine);
    Tweens::CreateSequence(engine);
    // The capacity doubles: two tweens to 4, and one sequence to 2.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "tweens at once; the capacity grows to 4"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "sequences at once; the capacity grows to 2"));
    EXPECT_EQ(manager.tweenCapacity(), 4);
    Run(1.0f);
    EXPECT_FLOAT_EQ(t->localPosition().x, 1.0f) << "the tween beyond the first capacity runs as well";
}

// With every record in use (a capacity that fills whole blocks of records), a kill callback that
// starts a new tween or sequence runs while the dying one still holds its record.
TEST_F(TweenTest, AKillCallbackMayStartAnotherWhenEveryRecordIsInUse) {
    constexpr int kFull = 256;
    manager.SetCapacity(kFull, kFull);
    std::vector<Tween> tweens;
    std::vector<Sequence> sequences;
    for (int i = 0; i < kFull; ++i) {
        tweens.push_back(Tweens::LocalMoveX(t, 1.0f, 1.0f));
        sequences.push_back(Tweens::CreateSequence(engine));
    }
    Engine* e = &engine;
    // The callback makes its tween while the killed one is not yet released, so it needs one
    // record more than the capacity for a moment.
    tweens[0].OnKill([e] { Tweens::DelayedCall(*e, 1.0f, [] {}); });
    sequences[0].OnKill([e] { Tweens::CreateSequence(*e); });
    LogCapture log;
    tweens[0].Kill();
    sequences[0].Kill();
    // One died and one was born, so the counts are unchanged. A dying record must not count as
    // alive, or the growth warning would appear.
    EXPECT_EQ(manager.TweenCount(), kFull);
    EXPECT_EQ(manager.SequenceCount(), kFull);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << "no more than the capacity is alive";
    // Starts at 1 because the first tween was killed.
    for (int i = 1; i < kFull; ++i) EXPECT_TRUE(tweens[static_cast<std::size_t>(i)].IsActive());
}

TEST_F(TweenTest, StaleHandleStaysInactiveWhenItsSlotIsReused) {
    manager.SetCapacity(1, 1);
    Tween first = Tweens::LocalMoveX(t, 1.0f, 0.5f);
    // Lets the first tween complete, which frees the only slot for the next.
    Run(0.5f);
    Tween second = Tweens::LocalMoveY(t, 1.0f, 1.0f);
    EXPECT_FALSE(first.IsActive());
    first.Kill();
    first.Pause();
    EXPECT_TRUE(second.IsPlaying()) << "the old handle does not reach the new tween in its slot";
    // Handles to the same slot still differ when they were given out for different tweens.
    EXPECT_FALSE(first == second);
}

TEST_F(TweenTest, LaterTweenOfTheSameValueWinsEachFrame) {
    auto* c = go->AddComponent<Counter>();
    Tweens::To(c, &c->value, 10.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::To(c, &c->value, -10.0f, 1.0f).SetEase(Ease::Linear);
    Run(0.5f);
    // In the first update the first tween writes 1.25, then the second starts from there.
    EXPECT_FLOAT_EQ(c->value, 1.25f - 11.25f * 0.5f) << "tweens update in creation order";
}

TEST_F(TweenTest, PausedTweenHoldsAndResumes) {
    Tween tw = Tweens::LocalMoveX(t, 1.0f, 1.0f).SetEase(Ease::Linear);
    Run(0.25f);
    tw.Pause();
    EXPECT_FALSE(tw.IsPlaying());
    EXPECT_TRUE(tw.IsActive());
    // Longer than what is left of the tween, so it would finish here if the pause did not stop its
    // clock.
    Run(1.0f);
    EXPECT_FLOAT_EQ(t->localPosition().x, 0.25f);
    tw.Play();
    // The 0.75 s that were left, with the paused second not counted.
    Run(0.75f);
    EXPECT_FLOAT_EQ(t->localPosition().x, 1.0f);
}

TEST_F(TweenTest, StartDelayPostponesTheStartValue) {
    Tween tw = Tweens::LocalMoveX(t, 1.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Run(0.25f);
    t->SetLocalPosition({0.5f, 0, 0});  // the start value is read when the delay is over
    Run(0.25f);
    // The delay has just ended and no time is left over, so the target is still at its start.
    EXPECT_FLOAT_EQ(t->localPosition().x, 0.5f);
    Run(0.5f);
    // Half of the way from 0.5 to 1.
    EXPECT_FLOAT_EQ(t->localPosition().x, 0.75f);
    Run(0.5f);
    EXPECT_FALSE(tw.IsActive());
}

TEST_F(TweenTest, ShakeMovesOnlyItsAxesAndFadesOutToTheStart) {
    t->SetLocalPosition({1, 2, 3});
    Tween shake = Tweens::ShakePosition(t, 2.0f, {0, 0.5f, 0}, 10, 90, true);
    float early = 0, late = 0;
    for (int frame = 0; frame < 15; ++frame) {  // 15 frames of 1/8 s: just short of the end
        engine.Tick(kDt);
        const Vector3 p = t->localPosition();
        // The strength is 0 on x and z, so these have to stay exactly as they were.
        EXPECT_FLOAT_EQ(p.x, 1.0f);
        EXPECT_FLOAT_EQ(p.z, 3.0f);
        // A reference, so that the next line raises the right maximum: frames 0 to 6 are early, 7
        // to 14 late.
        float& peak = frame < 7 ? early : late;
        peak = std::max(peak, std::fabs(p.y - 2.0f));
    }
    EXPECT_GT(early, 0.1f) << "it shakes";
    EXPECT_LE(early, 0.5f) << "within its strength";
    EXPECT_LT(late, early) << "and fades out";
    // The sixteenth frame completes the 2 s and puts the target back exactly, with no rest of the
    // last swing.
    engine.Tick(kDt);
    EXPECT_FALSE(shake.IsActive());
    EXPECT_EQ(t->localPosition(), Vector3(1, 2, 3));
}

TEST_F(TweenTest, ShakeWithoutFadeKeepsItsStrengthAndEndsAtTheStart) {
    Vector3 vertex{0, 0, 0};
    auto* owner = go->AddComponent<Counter>();
    // The vector is a local tied to the component as owner, so it has to outlive the shake. 32
    // frames cover its 4 s.
    Tweens::Shake(owner, &vertex, 4.0f, {0, 0.1f, 0}, 1, 0, false);
    float lastSecond = 0;
    for (int frame = 0; frame < 32; ++frame) {
        engine.Tick(kDt);
        // These eight frames end at 2.625 to 3.5 s, late enough for a fade to show and clear of
        // the return to the start.
        if (frame >= 20 && frame < 28) lastSecond = std::max(lastSecond, std::fabs(vertex.y));
    }
    EXPECT_NEAR(lastSecond, 0.1f, 1e-5f) << "with no randomness each swing reaches the full strength";
    EXPECT_EQ(vertex, Vector3(0, 0, 0));
}

TEST_F(TweenTest, UniformScaleGrowsFromAFloat) {
    // One float fills all three axes, for the start as for the end. Halfway from 0 to 2 is 1.
    Tweens::Scale(t, 2.0f, 1.0f).SetEase(Ease::Linear).From(0.0f);
    EXPECT_EQ(t->localScale(), Vector3(0, 0, 0));
    Run(0.5f);
    EXPECT_EQ(t->localScale(), Vector3(1, 1, 1));
}

TEST_F(TweenTest, FromWithAValueOfTheWrongTypeIsAnError) {
    // The scale is a vector, so a colour can't be its start.
    EXPECT_THROW(Tweens::Scale(t, 2.0f, 1.0f).From(Color(1, 1, 1, 1)), EngineError);
    // A shake refuses From altogether, even without a value.
    EXPECT_THROW(Tweens::ShakePosition(t, 1.0f).From(), EngineError);
    // A null target is refused when the tween is made, before a frame runs.
    EXPECT_THROW(Tweens::Move(nullptr, {}, 1.0f), EngineError);
}

}  // namespace
