#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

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

// A short flick: the first held frame, then the release, 0.05 s each: 0.1 s in all, so the
// distance needed from the first held position is 0.1 / 0.75 x 288 = 38.4 pixels; the press
// point 10 pixels below the first held frame does not count.
Lines Flick(float fromFirstHeld) {
    InputScene s;
    s.script.Press({0, 0});
    s.script.Hold({0, 10});
    s.script.Release({0, 10 + fromFirstHeld});
    s.Play(0.05f);
    return s.Only({"swipe"});
}

TEST(SwipeManager, AShortFlickNeedsAProportionalDistanceFromItsFirstHeldFrame) {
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

TEST(SwipeManager, ATouchWithoutAHeldFrameIsNoSwipe) {
    InputScene s;
    s.engine.SetTimeScale(0);
    s.script.Press({500, 500});
    s.script.Release({900, 900});
    s.Play();
    EXPECT_EQ(s.Only({"swipe"}), (Lines{"/", "/", "/"}));
}

// The swipe is sent from inside the touch end broadcast, so it comes before the joystick reset.
TEST(SwipeManager, SwipeObserversActBeforeTheJoystickReset) {
    InputScene s;
    s.script.Press({0, 0});
    s.script.Hold({0, 100});
    s.script.Release({0, 400});
    s.Play();
    EXPECT_EQ(s.Only({"swipe", "joy"}),
              (Lines{"/", "joy 0.0000,0.3086", "/", "swipe 0.0,300.0", "joy 0.0000,0.0000", "/", "/"}));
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
    // A swipe whose broadcast throws: the held frame at (0, 100) stays recorded.
    s.script.Press({0, 0});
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
    EXPECT_EQ(counter->swipes, (std::vector<Vector2>{{0, 300}}));
    EXPECT_EQ(s.Only({"swipe"}), (Lines{"/", "/", "swipe 0.0,300.0", "/", "/"}));
}

}  // namespace
}  // namespace sg::test
