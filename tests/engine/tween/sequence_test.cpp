/*
 * Builds sequences of tweens, intervals and callbacks on a small engine, steps it in fixed frames,
 * and checks where the targets are and when callbacks fire. Callbacks append their name and the
 * game time to a shared list, which is compared as text with the expected order. The tests cover
 * timeline placement, loops, delays and time scale, and then the lifetime rules: stale handles,
 * killing from inside a callback, destroyed owners and targets, and calls that must be refused. A
 * sequence is built completely before the first frame runs, because it can't be extended once it
 * has started.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/tween/tweens.h"

using namespace sg;

namespace {

// An eighth of a second is exact in binary, so summed frame times match the expected ones to the
// last digit.
constexpr float kDt = 0.125f;

class SequenceTest : public ::testing::Test {
protected:
    // Seconds become whole frames, 1.75 s being 14 of them. Use multiples of kDt, or the time is
    // rounded to the nearest frame.
    void Run(float seconds) { engine.Run(static_cast<int>(std::lround(seconds / kDt)), kDt); }
    Transform* Make(const char* name) { return scene.CreateGameObject(name)->transform(); }
    // Records what happened and when (game seconds since start).
    TweenCallback Note(const char* what) {
        // Only the pointer is captured, so the text has to outlive the sequence. The tests pass
        // string literals.
        return
            [this, what] { events.push_back(std::string(what) + "@" + std::to_string(engine.time().time)); };
    }
    // Formats like Note does, so that an expected entry can equal a recorded one.
    static std::string At(const char* what, double time) {
        return std::string(what) + "@" + std::to_string(time);
    }

    // The order of these members matters: the scene is made by the engine, and the transform by
    // the scene.
    Engine engine;
    Scene& scene = engine.CreateScene("s");
    Transform* t = Make("a");
    std::vector<std::string> events;
};

TEST_F(SequenceTest, ElementsRunInTimelineOrderAtTheirTimes) {
    Transform* other = Make("b");
    Sequence s = Tweens::CreateSequence(engine);
    // The appended parts end at 1.0 and 1.5. The inserted tween covers 0.25 to 0.75 and leaves the
    // end of the timeline where it was, so "a" stays at 1.0 and "b" at 1.5.
    s.Append(Tweens::LocalMoveX(t, 1.0f, 1.0f).SetEase(Ease::Linear))
        .AppendCallback(Note("a"))
        .AppendInterval(0.5f)
        .AppendCallback(Note("b"))
        .Insert(0.25f, Tweens::LocalMoveY(other, 1.0f, 0.5f).OnComplete(Note("c")))
        .InsertCallback(0.5f, Note("d"))
        .InsertCallback(0.0f, Note("start"))
        .OnComplete(Note("done"));
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
    Run(0.25f);
    EXPECT_FLOAT_EQ(t->localPosition().x, 0.25f);
    EXPECT_EQ(other->localPosition().y, 0.0f) << "the inserted tween has not moved yet at its start";
    Run(1.75f);
    // "b" and "done" share a time, and the callback on the timeline comes before the completion of
    // the whole.
    EXPECT_EQ(events, (std::vector<std::string>{At("start", 0.125), At("d", 0.5), At("c", 0.75), At("a", 1.0),
                                                At("b", 1.5), At("done", 1.5)}))
        << "the first frame plays the timeline from 0 to 0.125";
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, StaleHandleStaysInactiveWhenItsSlotIsReused) {
    // Room for one sequence only, which forces the second to take the slot of the first.
    TweenManager::Of(engine).SetCapacity(4, 1);
    Sequence first = Tweens::CreateSequence(engine);
    first.AppendInterval(1.0f);
    first.Kill();
    Sequence second = Tweens::CreateSequence(engine);  // the only slot, handed out again
    second.AppendInterval(1.0f).OnComplete(Note("second"));
    EXPECT_FALSE(first.IsActive());
    // Control calls on a stale handle are ignored, unlike the building call below, which throws.
    first.Pause();
    first.Kill();
    EXPECT_TRUE(second.IsPlaying()) << "the old handle does not reach the new sequence in its slot";
    EXPECT_THROW(first.AppendInterval(1.0f), EngineError) << "building on a stale handle is an error";
    Run(1.25f);
    EXPECT_EQ(events, (std::vector<std::string>{At("second", 1.0)}));
}

TEST_F(SequenceTest, JoinStartsWithThePreviousElement) {
    Transform* other = Make("b");
    Sequence s = Tweens::CreateSequence(engine);
    // Join goes back to where the last appended element began, 1.0, and not to its end. The joined
    // tween is done at 1.5, inside the other one, so the length stays 2.0. At 1.25 it has gone
    // half its way, to 1.0.
    s.AppendInterval(1.0f)
        .Append(Tweens::LocalMoveX(t, 1.0f, 1.0f).SetEase(Ease::Linear))
        .Join(Tweens::LocalMoveX(other, 2.0f, 0.5f).SetEase(Ease::Linear));
    EXPECT_FLOAT_EQ(s.Duration(), 2.0f);
    Run(1.25f);
    EXPECT_FLOAT_EQ(t->localPosition().x, 0.25f);
    EXPECT_FLOAT_EQ(other->localPosition().x, 1.0f);
}

// Three stars pulse one after another; each loop starts again from the beginning of the timeline.
TEST_F(SequenceTest, LoopsRestartTheTimelineEachCycle) {
    Transform* stars[3] = {Make("s1"), Make("s2"), Make("s3")};
    int cycles = 0;
    Sequence s = Tweens::CreateSequence(engine);
    for (Transform* star : stars)
        s.Append(Tweens::Scale(star, 1.3f, 0.5f).SetEase(Ease::Linear))
            .Append(Tweens::Scale(star, 1.0f, 0.5f).SetEase(Ease::Linear));
    // Six tweens of half a second make a cycle of 3 s, with the counting callback at its end. Two
    // cycles finish at 6.0.
    s.AppendCallback([&cycles] { ++cycles; }).SetLoops(2).OnComplete(Note("done"));
    Run(0.25f);
    // Halfway from 1 to 1.3.
    EXPECT_NEAR(stars[0]->localScale().x, 1.15f, 1e-5f);
    Run(3.0f);  // a quarter into the second cycle
    EXPECT_EQ(cycles, 1);
    EXPECT_NEAR(stars[0]->localScale().x, 1.15f, 1e-5f) << "star 1 pulses again";
    EXPECT_NEAR(stars[2]->localScale().x, 1.0f, 1e-5f);
    Run(2.75f);
    EXPECT_EQ(cycles, 2);
    EXPECT_EQ(events, (std::vector<std::string>{At("done", 6.0)}));
    for (Transform* star : stars) EXPECT_NEAR(star->localScale().x, 1.0f, 1e-5f);
}

TEST_F(SequenceTest, RestartRewindsTweensThatStartLaterInTheCycle) {
    Sequence s = Tweens::CreateSequence(engine);
    s.AppendInterval(1.0f).Append(Tweens::LocalMoveX(t, 1.0f, 1.0f).SetEase(Ease::Linear)).SetLoops(2);
    // 2.5 is half a second into the second cycle, still inside the interval. Without a rewind the
    // target would sit at 1, where the first cycle left it.
    Run(2.5f);
    EXPECT_FLOAT_EQ(t->localPosition().x, 0.0f) << "back at the start while the second cycle waits";
    Run(1.0f);
    EXPECT_FLOAT_EQ(t->localPosition().x, 0.5f);
}

TEST_F(SequenceTest, EndlessLoopWithStartDelay) {
    Transform* star = Make("star");
    Sequence s = Tweens::CreateSequence(engine);
    // The handle is kept to show that it still refers to the tween after the append, and dies with
    // the sequence.
    Tween grow = Tweens::Scale(star, 1.3f, 0.5f).SetEase(Ease::Linear);
    s.Append(grow).Append(Tweens::Scale(star, 1.0f, 0.5f).SetEase(Ease::Linear)).SetLoops(-1).SetDelay(1.5f);
    // -1 stands for a length without end.
    EXPECT_FLOAT_EQ(s.Duration(), -1.0f);
    Run(1.5f);
    EXPECT_EQ(star->localScale(), Vector3(1, 1, 1)) << "nothing moves during the delay";
    Run(0.25f);
    EXPECT_NEAR(star->localScale().x, 1.15f, 1e-5f);
    Run(100.0f);
    EXPECT_TRUE(s.IsActive());
    // Of the 101.75 s run, 1.5 went to the delay, which is not repeated with each loop. 100.25 s
    // of one-second cycles make 100 full loops and a quarter.
    EXPECT_EQ(s.CompletedLoops(), 100);
    EXPECT_NEAR(star->localScale().x, 1.15f, 1e-4f);
    EXPECT_TRUE(grow.IsInSequence());
    s.Kill();
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(grow.IsActive()) << "the sequence's tweens die with it";
    EXPECT_EQ(TweenManager::Of(engine).TweenCount(), 0);
}

// A hand travels A -> B (jumping to A at once) and back, on unscaled time, without end.
TEST_F(SequenceTest, IndependentPingPongWithFromRunsAtTimeScaleZero) {
    const Vector3 a{-1, 0, 0}, b{1, 0, 0};
    Sequence s = Tweens::CreateSequence(engine);
    s.Append(Tweens::LocalMove(t, b, 1.0f).SetEase(Ease::Linear).From(a))
        .Append(Tweens::LocalMove(t, a, 1.0f).SetEase(Ease::Linear))
        .SetLoops(-1)
        .SetUpdate(true);
    // From puts the target at its start during building, before a frame has run.
    EXPECT_EQ(t->localPosition(), a);
    engine.SetTimeScale(0);
    // Half a second into the way back from B, so in the middle.
    Run(1.5f);
    EXPECT_EQ(t->localPosition(), Vector3(0, 0, 0));
    Run(1.0f);
    EXPECT_EQ(t->localPosition(), Vector3(0, 0, 0)) << "second cycle, on its way to B again";
}

TEST_F(SequenceTest, CountedLoopsOfATweenSetItsLengthOnTheTimeline) {
    int done = 0;
    Sequence s = Tweens::CreateSequence(engine);
    // Ten loops of half a second take 5 s on the timeline. Each incremental loop continues from
    // the end of the last, so at 1.25 s the angle is 2.5 * 180 = 450, which reads as 90.
    s.Append(Tweens::LocalRotate(t, {0, 0, 180}, 0.5f, RotateMode::FastBeyond360)
                 .SetRelative()
                 .SetEase(Ease::Linear)
                 .SetLoops(10, LoopType::Incremental))
        .AppendCallback([&done] { ++done; });
    EXPECT_FLOAT_EQ(s.Duration(), 5.0f);
    Run(1.25f);
    EXPECT_NEAR(t->localEulerAngles().z, 90.0f, 1e-2f) << "two and a half half-turns";
    // Stops at 4.875, one frame short of the end, so the callback may not have fired yet.
    Run(3.625f);
    EXPECT_EQ(done, 0);
    Run(0.125f);
    EXPECT_EQ(done, 1);
    // 1800 degrees are five full turns, back to no rotation.
    EXPECT_LT(Quaternion::Angle(t->localRotation(), Quaternion::identity()), 0.01f) << "ten half-turns";
}

// A callback of the sequence kills it and starts a new one (a hide that is called from the end of
// its own animation, then a show).
TEST_F(SequenceTest, CallbackMayKillItsOwnSequenceAndStartAnother) {
    struct Hand : Component {
        Sequence seq;
        int built = 0;
        void Show() {
            // On the first call the handle is still empty, and killing it does nothing.
            seq.Kill();
            ++built;
            seq = Tweens::CreateSequence(this);
            seq.Append(Tweens::LocalMoveX(transform(), 1.0f, 0.25f)).AppendCallback([this] { Hide(); });
        }
        void Hide() {
            // This runs inside the callback of the very sequence it kills, and Show then replaces
            // the handle while that callback is still on the stack.
            seq.Kill();
            // Bounds the chain, so that exactly three sequences are built and nothing is left
            // alive at the end.
            if (built < 3) Show();
        }
    };
    auto* hand = t->gameObject()->AddComponent<Hand>();
    hand->Show();
    Run(2.0f);
    EXPECT_EQ(hand->built, 3);
    EXPECT_FALSE(hand->seq.IsActive());
    EXPECT_EQ(TweenManager::Of(engine).SequenceCount(), 0);
    EXPECT_EQ(TweenManager::Of(engine).TweenCount(), 0);
}

TEST_F(SequenceTest, KillWithCompleteSetsEveryTweenToItsEnd) {
    Transform* other = Make("b");
    int inner = 0;
    Sequence s = Tweens::CreateSequence(engine);
    s.Append(Tweens::LocalMoveX(t, 1.0f, 1.0f))
        .AppendCallback([&inner] { ++inner; })
        .Append(Tweens::LocalMoveX(other, 2.0f, 1.0f))
        .OnComplete(Note("done"));
    Run(0.5f);
    // At 0.5 the second tween has not begun, yet it is set to its end as well. The final
    // OnComplete still fires.
    s.Kill(true);
    EXPECT_FLOAT_EQ(t->localPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(other->localPosition().x, 2.0f);
    EXPECT_EQ(inner, 0) << "the callbacks on the way are skipped";
    EXPECT_EQ(events, (std::vector<std::string>{At("done", 0.5)}));
}

TEST_F(SequenceTest, DestroyedOwnerOrTargetStopsSilently) {
    auto* ownerObject = scene.CreateGameObject("owner");
    Transform* doomed = Make("doomed");
    int calls = 0;
    // The sequence belongs to an object other than its target, so destroying that object has to
    // stop it while the target lives on.
    Sequence owned = Tweens::CreateSequence(ownerObject);
    owned.Append(Tweens::LocalMoveX(t, 1.0f, 1.0f)).AppendCallback([&calls] { ++calls; }).OnKill([&calls] {
        ++calls;
    });
    Sequence free = Tweens::CreateSequence(engine);
    free.Append(Tweens::LocalMoveX(doomed, 1.0f, 0.5f).OnComplete([&calls] { ++calls; }))
        .AppendCallback(Note("after"));
    Run(0.25f);
    engine.Destroy(ownerObject);
    engine.Destroy(doomed->gameObject());
    Run(1.0f);
    EXPECT_FALSE(owned.IsActive());
    // Neither the callback on the timeline nor OnKill runs when the owner is destroyed.
    EXPECT_EQ(calls, 0);
    EXPECT_LT(t->localPosition().x, 1.0f) << "the owned sequence stopped";
    // The lost tween still takes up its half second, so what follows keeps its place.
    EXPECT_EQ(events, (std::vector<std::string>{At("after", 0.5)}))
        << "a sequence without an owner goes on past a tween whose target is gone";
}

TEST_F(SequenceTest, BuildingMistakesAreErrors) {
    Sequence s = Tweens::CreateSequence(engine);
    // An endless tween has no length, so nothing could be placed after it.
    EXPECT_THROW(s.Append(Tweens::LocalMoveX(t, 1.0f, 1.0f).SetLoops(-1)), EngineError);
    // The length of a speed-based tween is known only when it starts, too late for a fixed
    // timeline.
    EXPECT_THROW(s.Append(Tweens::LocalMoveX(t, 1.0f, 1.0f).SetSpeedBased()), EngineError);
    EXPECT_THROW(s.Insert(-1.0f, Tweens::LocalMoveX(t, 1.0f, 1.0f)), EngineError);
    EXPECT_THROW(s.SetLoops(2, LoopType::Yoyo), EngineError);
    // Left on its own so that the frame below starts it, which makes it unfit for the later
    // append.
    Tween running = Tweens::LocalMoveY(t, 1.0f, 1.0f);
    Tween nested = Tweens::LocalMoveZ(t, 1.0f, 1.0f);
    s.Append(nested);
    EXPECT_THROW(s.Append(nested), EngineError) << "a tween belongs to one sequence";
    EXPECT_THROW(nested.SetDelay(1.0f), EngineError) << "its place on the timeline is fixed";
    Run(0.125f);
    EXPECT_THROW(s.Append(Tweens::LocalMoveX(t, 1.0f, 1.0f)), EngineError) << "the sequence has started";
    Sequence late = Tweens::CreateSequence(engine);
    EXPECT_THROW(late.Append(running), EngineError) << "the tween has started on its own";
    EXPECT_THROW(Sequence().Append(nested), EngineError);
}

}  // namespace
