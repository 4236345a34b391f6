/*
 * Checks how the engine runs coroutines and delayed calls, and tests the Action event type and the
 * random ranges. Script is the shared subject: its routines and Ping append to its own log, and
 * RegisterNamed makes them reachable by text. Starting a routine runs it up to its first wait;
 * after that, each Tick resumes those whose wait is over. Tests therefore start something, tick a
 * known number of frames and compare the log or the engine's routine count.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/action.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

using namespace sg;

namespace {

class Script : public Component {
public:
    std::vector<std::string> log;
    bool flag = false;
    // Registers the names that StartCoroutine, StopCoroutine and Invoke look up. Routines and
    // plain methods are registered separately, and an unknown name is reported with a different
    // message for each.
    static void RegisterNamed(NamedCalls& calls) {
        calls.Routine<&Script::Named>("Named");
        calls.Method<&Script::Ping>("Ping");
    }
    void Ping() { log.push_back("ping " + std::to_string(engine().time().frameCount)); }
    Routine Named() {
        log.push_back("named start");
        // Captures only this, a plain pointer, as a condition written inside the await must.
        co_await WaitUntil([this] { return flag; });
        log.push_back("named flag");
        // Starts Inner at once and holds this routine until Inner has ended.
        co_await Inner();
        log.push_back("named end");
    }
    Routine Inner() {
        log.push_back("inner start");
        co_await NextFrame{};
        log.push_back("inner end");
    }
    Routine Throws() {
        // The wait puts the throw in a later frame, so the error leaves Tick and not
        // StartCoroutine.
        co_await NextFrame{};
        throw std::runtime_error("routine failed");
    }
};

TEST(RoutineTest, NamedRoutineWaitsForConditionAndNestedRoutine) {
    Engine engine;
    auto* s = engine.CreateScene("s").CreateGameObject("a")->AddComponent<Script>();
    EXPECT_NE(s->StartCoroutine("Named"), 0u);
    EXPECT_EQ(s->log, (std::vector<std::string>{"named start"}))
        << "a routine runs at once up to its first wait";
    engine.Run(3, 0.01f);
    // The flag is still false, so three frames pass without the routine moving on.
    EXPECT_EQ(s->log.size(), 1u);
    s->flag = true;
    engine.Tick(0.01f);
    // One tick takes the routine past the condition and into Inner, which stops at its own wait.
    EXPECT_EQ(s->log, (std::vector<std::string>{"named start", "named flag", "inner start"}));
    engine.Tick(0.01f);
    // Inner's wait ends in this tick, and the outer routine goes on in the same frame instead of
    // one later: "inner end" and "named end" are both logged now.
    EXPECT_EQ(s->log.back(), "named end");
    EXPECT_EQ(engine.RoutineCount(), 0u);
}

// A routine started from a frame callback waits for a later frame (or fixed step) than the one it
// was started in, although the routine pass of that frame comes after the callback.
TEST(RoutineTest, FrameAndFixedStepWaitsStartedInUpdateEndInALaterFrame) {
    struct Starter : Component {
        bool fixedWait = false, started = false;
        std::vector<std::int64_t> resumedIn;
        Routine Wait() {
            if (fixedWait) {
                co_await WaitForFixedUpdate{};
            } else {
                co_await NextFrame{};
            }
            resumedIn.push_back(engine().time().frameCount);
        }
        void Update() override {
            // std::exchange returns the old value and sets the flag, so only the first Update
            // starts the wait.
            if (!std::exchange(started, true)) StartCoroutine(Wait());
        }
    };
    struct Case {
        bool fixedWait;
        std::vector<float> frames;
        std::int64_t expected;
    };
    // frame 1 runs fixed steps before the Update that starts the wait; frame 2 (1 ms) runs none
    for (const Case& c : {Case{false, {0.05f, 0.001f}, 2}, Case{true, {0.05f, 0.001f, 0.05f}, 3}}) {
        Engine engine;
        auto* s = engine.CreateScene("s").CreateGameObject("a")->AddComponent<Starter>();
        s->fixedWait = c.fixedWait;
        for (float dt : c.frames) engine.Tick(dt);
        // The vector must hold exactly one frame number. The next-frame wait resumes in frame 2;
        // the fixed-step wait finds no step there and resumes in frame 3, which is long enough to
        // run one.
        EXPECT_EQ(s->resumedIn, (std::vector<std::int64_t>{c.expected}))
            << (c.fixedWait ? "fixed step" : "next frame");
    }
}

// A condition written in the co_await expression is a temporary that the compiler destroys twice
// when it owns memory: such conditions do not compile; named ones, and plain captures, do.
TEST(RoutineTest, ConditionsMadeInTheAwaitHoldOnlyPlainCaptures) {
    int* pointer = nullptr;
    auto plain = [pointer] { return pointer == nullptr; };
    // The std::string capture gives this condition a destructor with work to do, unlike the
    // pointer captured above.
    auto owning = [text = std::string("x")] { return text.empty(); };
    static_assert(std::is_constructible_v<WaitUntil, decltype(plain)>);
    static_assert(!std::is_constructible_v<WaitUntil, decltype(owning)>, "a temporary that owns memory");
    // The reference type stands for a named condition, which the caller keeps; the line above
    // tests the same type as a temporary.
    static_assert(std::is_constructible_v<WaitUntil, decltype(owning)&>, "a named condition may own memory");
    EXPECT_TRUE(WaitUntil(plain).Check());
    EXPECT_TRUE(!WaitUntil(owning).Check());
}

TEST(RoutineTest, StopByNameAndUnknownNamesAreLogged) {
    Engine engine;
    auto* s = engine.CreateScene("s").CreateGameObject("a")->AddComponent<Script>();
    s->StartCoroutine("Named");
    // The routine is stopped while it waits for the flag. Setting the flag afterwards must not
    // wake it, so the log keeps only "named start".
    s->StopCoroutine("Named");
    s->flag = true;
    engine.Run(3, 0.01f);
    EXPECT_EQ(s->log.size(), 1u);
    LogCapture log;
    // An unknown name does not throw: it returns 0, which a successful start does not, and logs an
    // error.
    EXPECT_EQ(s->StartCoroutine("Missing"), 0u);
    s->Invoke("Missing", 0.1f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no routine named \"Missing\""));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no method named \"Missing\""));
}

TEST(RoutineTest, AFailingRoutineEndsAndItsErrorReachesTheFrame) {
    Engine engine;
    auto* s = engine.CreateScene("s").CreateGameObject("a")->AddComponent<Script>();
    s->StartCoroutine(s->Throws());
    EXPECT_THROW(engine.Tick(0.01f), std::runtime_error);
    // The failed routine is already gone when the error reaches the caller, so the next Tick does
    // not throw it again.
    EXPECT_EQ(engine.RoutineCount(), 0u);
    EXPECT_NO_THROW(engine.Tick(0.01f));
}

TEST(InvokeTest, DelayedAndRepeatingInvokesOnGameTime) {
    Engine engine;
    auto* s = engine.CreateScene("s").CreateGameObject("a")->AddComponent<Script>();
    s->Invoke("Ping", 0.05f);
    s->InvokeRepeating("Ping", 0.1f, 0.1f);
    // Thirty frames of 0.01 s reach 0.3 s of game time, just enough for the third repeat.
    engine.Run(30, 0.01f);
    // once at 0.05 s (frame 5), then at 0.1, 0.2 and 0.3 s
    EXPECT_EQ(s->log, (std::vector<std::string>{"ping 5", "ping 10", "ping 20", "ping 30"}));
    s->CancelInvoke("Ping");
    engine.Run(30, 0.01f);
    // After the cancel another 0.3 s passes without a call, so the four entries stay as they were.
    EXPECT_EQ(s->log.size(), 4u);
}

TEST(ActionTest, RemovalDuringInvokeAndRemoveMatchesAdd) {
    struct Target {
        Action<int>* action = nullptr;
        Target* other = nullptr;
        std::vector<int> seen;
        void OnValue(int v) {
            seen.push_back(v);
            // Only a has other set, so a's handler removes b while Invoke is still going through
            // the handlers, before b's turn comes.
            if (other) action->Remove<&Target::OnValue>(other);
        }
    };
    Action<int> action;
    Target a, b;
    a.action = &action;
    a.other = &b;
    action.Add<&Target::OnValue>(&a);
    action.Add<&Target::OnValue>(&b);
    action.Invoke(1);
    EXPECT_EQ(a.seen, (std::vector<int>{1}));
    EXPECT_TRUE(b.seen.empty()) << "a handler removed before it was reached is not called";
    EXPECT_EQ(action.Count(), 1u);
    // Removal matches the method together with its target object; the same method on b was a
    // separate entry.
    action.Remove<&Target::OnValue>(&a);
    EXPECT_TRUE(action.Empty());
}

}  // namespace

#include "engine/core/random.h"

namespace {

TEST(RandomTest, RangesKeepTheirBoundsEvenForTheWidestSpan) {
    // A fixed seed makes the run repeatable, which the check that both signs appear relies on.
    sg::Random::InitState(42);
    bool sawNegative = false, sawPositive = false;
    for (int i = 0; i < 2000; ++i) {
        // The span is 4294967295, more than an int can hold, so a width computed in int would
        // overflow. The lower bound is written as a subtraction because 2147483648 is not an int
        // literal. The upper bound is excluded.
        int v = sg::Random::Range(-2147483647 - 1, 2147483647);
        EXPECT_LT(v, 2147483647);
        sawNegative |= v < 0;
        sawPositive |= v > 0;
        int small = sg::Random::Range(3, 5);
        // The integer form leaves out its upper bound, so 5 must not appear; the float form below
        // may return its upper bound.
        EXPECT_TRUE(small == 3 || small == 4);
        float f = sg::Random::Range(-1.0f, 1.0f);
        EXPECT_TRUE(f >= -1.0f && f <= 1.0f);
    }
    EXPECT_TRUE(sawNegative && sawPositive);
    // An empty integer range gives back its lower bound.
    EXPECT_EQ(sg::Random::Range(5, 5), 5);
}

}  // namespace
