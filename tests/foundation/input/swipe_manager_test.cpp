#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/primary_pointer.h"
#include "event_journal.h"
#include "foundation/input/swipe_manager2.h"

namespace sg::test {
namespace {

using Lines = std::vector<std::string>;

// Frames of 1/16 s (exact in binary, so sums of frame times are exact): the release frame and
// 11 held frames make the 0.75 s window.
constexpr float kDt = 0.0625f;

// On a 1920-pixel-high screen a swipe over a whole window needs 0.15 x 1920 = 288 pixels.
// Two seconds of touch: 20 held frames cover 1000 pixels fast, then the last 0.75 s (10 held
// frames and the release) cover `lastWindow` pixels from the held frame at 1000.
Lines LongGesture(float lastWindow) {
    InputScene s;
    s.script.Press({0, 0});
    s.script.Drag({0, 0}, {0, 1000}, 20);
    s.script.Drag({0, 1000}, {0, 1000 + lastWindow}, 10);
    s.script.Release({0, 1000 + lastWindow});
    s.Play(kDt);
    return s.Only({"swipe"});
}

TEST(SwipeManager, ALongGestureIsJudgedOnItsLastWindowOnly) {
    Lines swiped = LongGesture(300);
    EXPECT_EQ(std::count(swiped.begin(), swiped.end(), "swipe 0.0,300.0"), 1)
        << "300 pixels over 0.75 s is a swipe";
    Lines slow = LongGesture(250);
    EXPECT_EQ(std::count(slow.begin(), slow.end(), "/"), static_cast<long>(slow.size()))
        << "250 pixels is not, however far the finger went before";
}

// A short flick: the press, a held frame and the release, 0.05 s each after the press: 0.1 s in
// all, so the distance needed from where the finger went down is 0.1 / 0.75 x 288 = 38.4 pixels.
// The held frame is 10 pixels up: measured from it, the flick would need the same distance.
Lines Flick(float fromPress) {
    InputScene s;
    s.script.Press({0, 0});
    s.script.Hold({0, 10});
    s.script.Release({0, fromPress});
    s.Play(0.05f);
    return s.Only({"swipe"});
}

TEST(SwipeManager, AShortFlickNeedsAProportionalDistanceFromWhereItBegan) {
    EXPECT_EQ(Flick(38.5f), (Lines{"/", "/", "swipe 0.0,38.5", "/", "/"}));
    EXPECT_EQ(Flick(38.3f), (Lines{"/", "/", "/", "/"}));
}

TEST(SwipeManager, WithGameTimeStoppedEveryHeldTouchIsASwipe) {
    InputScene s;
    s.engine.SetTimeScale(0);
    s.script.Press({500, 500});
    s.script.Hold({500, 500}, 3);
    s.script.Release({500, 500});
    s.Play();
    EXPECT_EQ(s.Only({"swipe"}), (Lines{"/", "/", "/", "/", "swipe 0.0,0.0", "/", "/"}));
}

// Released in the frame after the press (a flick on a slow frame pace): there is no held frame,
// and the flick is judged from the press alone. Frames of 1/16 s: 24 pixels needed.
TEST(SwipeManager, ATouchWithoutAHeldFrameIsJudgedFromThePress) {
    struct Case {
        Vector2 release;
        Lines swipes;
    };
    for (const Case& c : {Case{{530, 500}, {"/", "swipe 30.0,0.0", "/", "/"}},
                          Case{{500, 480}, {"/", "/", "/"}},
                          Case{{500, 500}, {"/", "/", "/"}}}) {
        InputScene s;
        s.script.Press({500, 500});
        s.script.Release(c.release);
        s.Play(kDt);
        EXPECT_EQ(s.Only({"swipe"}), c.swipes) << "released at " << Px(c.release);
    }
}

// The swipe is sent from inside the touch end broadcast, so it comes before the joystick reset.
TEST(SwipeManager, SwipeObserversActBeforeTheJoystickReset) {
    InputScene s;
    s.script.Press({0, 0});
    s.script.Hold({0, 100});
    s.script.Release({0, 400});
    s.Play();
    EXPECT_EQ(s.Only({"swipe", "joy"}),
              (Lines{"/", "joy 0.0000,0.3086", "/", "swipe 0.0,400.0", "joy 0.0000,0.0000", "/", "/"}));
}

TEST(SwipeManager, AnObserverThatThrowsKeepsTheTouchForTheNextTest) {
    InputScene s;
    bool thrown = false;
    s.recorder->onNote = [&](const std::string& line) {
        if (line.rfind("swipe", 0) == 0 && !thrown) {
            thrown = true;
            throw std::runtime_error("observer failed");
        }
    };
    // A swipe whose broadcast throws: its press and held frame at (0, 100) stay recorded.
    s.script.Press({0, 100});
    s.script.Hold({0, 100});
    s.script.Release({0, 500});
    s.Step(kDt);
    s.Step(kDt);
    EXPECT_THROW(s.engine.Tick(kDt), std::runtime_error);
    // A touch that does not move is now measured from that old frame: 100 pixels down over
    // 3 frames (0.1875 s, 72 pixels needed).
    s.journal.clear();
    s.script.Press({0, 0});
    s.script.Hold({0, 0});
    s.script.Release({0, 0});
    s.Play(kDt);
    EXPECT_EQ(s.Only({"swipe"}), (Lines{"/", "/", "swipe 0.0,-100.0", "/", "/"}));
    // That one cleared the lists: the same touch again is no swipe.
    s.script.Press({0, 0});
    s.script.Hold({0, 0});
    s.script.Release({0, 0});
    s.journal.clear();
    s.Play(kDt);
    EXPECT_EQ(s.Only({"swipe"}), (Lines{"/", "/", "/", "/"}));
}

// A person's finger in real time, seen through a window's touch events: down at `down`, a
// straight stroke from `from` to `to` sampled at the touch screen's 120 Hz, up at `up`. Each
// frame takes the events since the last one into the primary pointer, as the window does.
class RealFinger : public sg::PointerSource {
public:
    RealFinger(double down, double up, Vector2 from, Vector2 to) : down(down), up(up), from(from), to(to) {}
    double now = 0;  // seconds: the end of the frame about to run

    void Poll(sg::Engine&, float, sg::PointerFrame& out) override {
        pointer.BeginFrame();
        using D = sg::PrimaryPointer::Device;
        if (down > last && down <= now) pointer.Down(D::Touch, 1, from);
        for (double t = down + kSample; t < up; t += kSample)
            if (t > last && t <= now) pointer.Move(D::Touch, 1, At(t));
        if (up > last && up <= now) pointer.Up(D::Touch, 1, to);
        pointer.EndFrame(out);
        last = now;
    }

private:
    static constexpr double kSample = 1.0 / 120;
    Vector2 At(double t) const { return Vector2::Lerp(from, to, float((t - down) / (up - down))); }
    double down, up, last = -1;
    Vector2 from, to;
    sg::PrimaryPointer pointer;
};

// The swipes of one stroke played at a frame pace that cycles through `frames` (seconds).
std::vector<Vector2> SwipesAtPace(const std::vector<float>& frames, double down, double seconds, Vector2 from,
                                  Vector2 to) {
    RealFinger finger(down, down + seconds, from, to);
    InputScene s(&finger);
    std::vector<Vector2> swipes;
    s.recorder->onNote = [&](const std::string& line) {
        float x = 0, y = 0;
        if (std::sscanf(line.c_str(), "swipe %f,%f", &x, &y) == 2) swipes.push_back({x, y});
    };
    for (std::size_t i = 0; finger.now < down + seconds + 0.5; ++i) {
        const float dt = frames[i % frames.size()];
        finger.now += dt;
        s.Step(dt);
    }
    return swipes;
}

// A slow phone (or a page drawn in software on a busy machine) runs at 12 to 22 frames a second,
// unevenly: a quick flick then spans two or three frames, and the finger has gone most of its
// way by the first held frame. It is still one swipe along the flick, wherever in a frame it
// begins; a stroke slower than the swipe speed still is none.
TEST(SwipeManager, AFlickIsTakenAtASlowUnevenFramePace) {
    const std::vector<float> slow = {0.045f, 0.07f, 0.055f, 0.085f, 0.05f, 0.062f};
    const std::vector<float> smooth = {1.0f / 60};
    struct Stroke {
        const char* what;
        double seconds;
        Vector2 to;
        bool swipe;
    };
    // From (540, 600) on a 1080 x 1920 screen; the swipe speed is 384 pixels a second.
    const Stroke strokes[] = {
        {"a quick flick up (300 pixels in 0.1 s)", 0.1, {540, 900}, true},
        {"a quick flick to the left and up (0.12 s)", 0.12, {340, 700}, true},
        {"a drag at 200 pixels a second", 1.0, {540, 800}, false},
    };
    for (const auto& pace : {slow, smooth}) {
        for (const Stroke& st : strokes) {
            for (int phase = 0; phase < 12; ++phase) {
                const double down = 0.5 + phase * 0.0071;
                const std::vector<Vector2> swipes = SwipesAtPace(pace, down, st.seconds, {540, 600}, st.to);
                const std::string where = std::string(st.what) + (pace.size() > 1 ? ", slow pace" : ", 60 fps") +
                                          ", down at " + std::to_string(down) + " s";
                if (!st.swipe) {
                    EXPECT_TRUE(swipes.empty()) << where;
                    continue;
                }
                EXPECT_EQ(swipes.size(), 1u) << where;
                if (swipes.size() != 1) continue;
                const Vector2 meant = (st.to - Vector2(540, 600)).normalized();
                EXPECT_GT(Vector2::Dot(swipes[0].normalized(), meant), 0.999f) << where;
            }
        }
    }
}

// The second service listens to the same touches with its own recording and list.
class SwipeCounter : public AbstractBehaviour, public IOnSwipe {
public:
    std::vector<Vector2> swipes;
    void Inject(sg::Injector& in) override { in.Require(second); }
    void OnEnable() override {
        AbstractBehaviour::OnEnable();
        Observe<IOnSwipe>(second->OnSwipe());
    }
    void Do(Vector2 v) override { swipes.push_back(v); }

private:
    sg::Ref<ISwipeManager2> second;
};

TEST(SwipeManager2, DetectsTheSameSwipesOnItsOwnList) {
    InputScene s;
    sg::Engine::Construction batch(s.engine);
    sg::GameObject* go = s.engine.activeScene()->CreateGameObject("second");
    go->AddComponent<SwipeManager2>();
    auto* counter = go->AddComponent<SwipeCounter>();
    batch.Finish();
    s.script.Press({0, 0});
    s.script.Hold({0, 100});
    s.script.Release({0, 400});
    s.Play();
    EXPECT_EQ(counter->swipes, (std::vector<Vector2>{{0, 400}}));
    EXPECT_EQ(s.Only({"swipe"}), (Lines{"/", "/", "swipe 0.0,400.0", "/", "/"}));
}

}  // namespace
}  // namespace sg::test
