#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "event_journal.h"

namespace sg::test {
namespace {

using Lines = std::vector<std::string>;

struct TouchCase {
    std::string name;
    std::function<void(sg::ScriptedPointer&)> script;
    float dt;
    Lines kinds;  // the kinds of event compared; empty: every touch event
    Lines expected;
};
void PrintTo(const TouchCase& c, std::ostream* os) {
    *os << c.name;
}

class TouchEvents : public ::testing::TestWithParam<TouchCase> {};

TEST_P(TouchEvents, AreReportedInOrderFrameByFrame) {
    const TouchCase& c = GetParam();
    InputScene s;
    c.script(s.script);
    s.Play(c.dt);
    const Lines touchKinds = {"begin",  "current", "end",  "hbegin", "hcur", "hend",
                              "vbegin", "vcur",    "vend", "joy",    "click"};
    const Lines got = s.Only(c.kinds.empty() ? touchKinds : c.kinds);
    EXPECT_EQ(got, c.expected);
}

const float k60 = 1.0f / 60.0f;

INSTANTIATE_TEST_SUITE_P(
    Cases, TouchEvents,
    ::testing::Values(
        // Begin is alone in its frame; no motion, no joystick deflection; the click carries the
        // wall-clock press length (the clock advances 0.1 s per frame).
        TouchCase{"TapWithoutMotion",
                  [](sg::ScriptedPointer& p) {
                      p.Press({100, 200});
                      p.Hold({100, 200}, 2);
                      p.Release({100, 200});
                  },
                  k60,
                  {},
                  {"begin 100.0,200.0", "/", "current 100.0,200.0", "/", "current 100.0,200.0", "/",
                   "end 100.0,200.0", "joy 0.0000,0.0000", "click 100.0,200.0 0.3000", "/", "/"}},
        TouchCase{
            "ReleaseRightAfterPress",
            [](sg::ScriptedPointer& p) {
                p.Press({5, 6});
                p.Release({5, 6});
            },
            k60,
            {},
            {"begin 5.0,6.0", "/", "end 5.0,6.0", "joy 0.0000,0.0000", "click 5.0,6.0 0.1000", "/", "/"}},
        // Current, then horizontal, then vertical, then joystick; on release: end, the pending
        // horizontal and vertical ends, the joystick reset, and the click last (the finger came
        // back to where it went down).
        TouchCase{"DragBackToTheStartIsAClick",
                  [](sg::ScriptedPointer& p) {
                      p.Press({200, 200});
                      p.Hold({254, 227});
                      p.Hold({200, 200});
                      p.Release({200, 200});
                  },
                  k60,
                  {},
                  {"begin 200.0,200.0",
                   "/",
                   "current 254.0,227.0",
                   "hbegin right",
                   "hcur 0.0500",
                   "vbegin top",
                   "vcur 0.0250",
                   "joy 0.1667,0.0833",
                   "/",
                   "current 200.0,200.0",
                   "hend",
                   "hbegin left",
                   "hcur -0.0500",
                   "vend",
                   "vbegin bottom",
                   "vcur -0.0250",
                   "joy 0.0000,0.0000",
                   "/",
                   "end 200.0,200.0",
                   "hend",
                   "vend",
                   "joy 0.0000,0.0000",
                   "click 200.0,200.0 0.3000",
                   "/",
                   "/"}},
        TouchCase{"DragThatEndsElsewhereIsNoClick",
                  [](sg::ScriptedPointer& p) {
                      p.Press({200, 200});
                      p.Hold({200.02f, 200});
                      p.Release({200.02f, 200});
                  },
                  k60,
                  {"click", "end"},
                  {"/", "/", "end 200.0,200.0", "/", "/"}},
        // A reversal without a pause ends and begins in the same frame.
        TouchCase{"ReversalWithoutPause",
                  [](sg::ScriptedPointer& p) {
                      p.Press({500, 500});
                      p.Hold({510, 500});
                      p.Hold({520, 500});
                      p.Hold({505, 500});
                      p.Release({505, 500});
                  },
                  k60,
                  {"hbegin", "hend"},
                  {"/", "hbegin right", "/", "/", "hend", "hbegin left", "/", "hend", "/", "/"}},
        // Frames of 0.015 s: one still frame (0.015 s) keeps the motion, the second (0.03 s) ends it.
        TouchCase{"PauseOf30MillisecondsEndsTheMotion",
                  [](sg::ScriptedPointer& p) {
                      p.Press({500, 500});
                      p.Hold({510, 500});
                      p.Hold({510, 500});
                      p.Hold({520, 500});
                      p.Hold({520, 500}, 2);
                      p.Hold({530, 500});
                      p.Release({530, 500});
                  },
                  0.015f,
                  {"hbegin", "hend", "hcur"},
                  {"/", "hbegin right", "hcur 0.0093", "/", "/", "hcur 0.0093", "/", "/", "hend", "/",
                   "hbegin right", "hcur 0.0093", "/", "hend", "/", "/"}},
        // Moves below 1e-4 pixels are no motion.
        TouchCase{"TinyMovesAreNoMotion",
                  [](sg::ScriptedPointer& p) {
                      p.Press({500, 500});
                      p.Hold({500.00005f, 500});
                      p.Release({500.00005f, 500});
                  },
                  k60,
                  {"hbegin", "hcur", "joy"},
                  {"/", "/", "joy 0.0000,0.0000", "/", "/"}},
        // The bounds are the real numbers 1e-4 and 0.01: a change of exactly the float nearest
        // them (which lies just below) is still within them; the next float above is outside.
        TouchCase{"MovesOfTheFloatBelow1e4AreNoMotion",
                  [](sg::ScriptedPointer& p) {
                      p.Press({0, 0});
                      p.Hold({1e-4f, 0});
                      p.Hold({1e-4f, 1e-4f});
                      p.Release({1e-4f, 1e-4f});
                  },
                  k60,
                  {"hbegin", "vbegin", "joy"},
                  {"/", "/", "/", "joy 0.0000,0.0000", "/", "/"}},
        TouchCase{"MovesOfTheFloatAbove1e4AreMotion",
                  [](sg::ScriptedPointer& p) {
                      p.Press({0, 0});
                      p.Hold({std::nextafter(1e-4f, 1.0f), 0});
                      p.Release({std::nextafter(1e-4f, 1.0f), 0});
                  },
                  k60,
                  {"hbegin"},
                  {"/", "hbegin right", "/", "/", "/"}},
        TouchCase{"ReleaseWithinTheFloatBelow001OfTheStartIsAClick",
                  [](sg::ScriptedPointer& p) {
                      p.Press({0, 0});
                      p.Release({0.01f, -0.01f});
                  },
                  k60,
                  {"click"},
                  {"/", "click 0.0,-0.0 0.1000", "/", "/"}},
        // Radius 0.3 x 1080 = 324 pixels: twice the radius is the rim (1, 0); inside it the
        // deflection is kept as it is.
        TouchCase{"JoystickRimAndInside",
                  [](sg::ScriptedPointer& p) {
                      p.Press({100, 100});
                      p.Hold({100 + 648, 100});
                      p.Hold({100 + 0.3f * 324, 100 + 0.4f * 324});
                      p.Hold({100 + 0.3f * 324, 100 + 0.4f * 324});
                      p.Hold({100 - 324, 100 - 324});
                      p.Release({0, 0});
                  },
                  k60,
                  {"joy"},
                  {"/", "joy 1.0000,0.0000", "/", "joy 0.3000,0.4000", "/", "/", "joy -0.7071,-0.7071", "/",
                   "joy 0.0000,0.0000", "/", "/"}},
        // Vertical motion is a fraction of the screen width: 100 / 1080, not 100 / 1920; a frame
        // that moves only vertically still sends the joystick, from the start point.
        TouchCase{"VerticalCoefficientIsOverTheWidth",
                  [](sg::ScriptedPointer& p) {
                      p.Press({40, 0});
                      p.Hold({40 + 162, 0});
                      p.Hold({40 + 162, 100});
                      p.Release({40 + 162, 100});
                  },
                  k60,
                  {"vcur", "joy"},
                  {"/", "joy 0.5000,0.0000", "/", "vcur 0.0926", "joy 0.5000,0.3086", "/",
                   "joy 0.0000,0.0000", "/", "/"}}),
    [](const ::testing::TestParamInfo<TouchCase>& info) { return info.param.name; });

TEST(TouchManager, IsTouchNowFromTheBeginFrameUntilTheReleaseFrame) {
    InputScene s;
    s.script.Press({1, 1});
    s.script.Hold({1, 1});
    s.script.Release({1, 1});
    std::vector<bool> seen;
    while (!s.script.Empty()) {
        s.Step();
        seen.push_back(s.touch->IsTouchNow());
    }
    EXPECT_EQ(seen, (std::vector<bool>{true, true, false}));
}

TEST(TouchManager, ALongPressIsAClickWithItsWholeLength) {
    InputScene s;
    s.script.Press({1, 1});
    s.Step();
    s.wall.Advance(3600);
    s.script.Release({1, 1});
    s.Step();
    EXPECT_EQ(s.Only({"click"}), (Lines{"/", "click 1.0,1.0 3600.1001", "/"}));
}

TEST(TouchManager, MeasuresTheScreenOnceAtItsFirstFrame) {
    InputScene s(nullptr, 540, 960);
    s.Step();
    s.engine.screenWidth = 1080;  // a later change is not followed
    s.script.Press({0, 0});
    s.script.Hold({54, 0});
    s.script.Release({54, 0});
    s.Play();
    EXPECT_EQ(s.Only({"hcur", "joy"}),
              (Lines{"/", "/", "hcur 0.1000", "joy 0.3333,0.0000", "/", "joy 0.0000,0.0000", "/", "/"}));
}

// A 200 x 200 pixel panel in the middle of a 1080 x 1920 screen.
TEST(TouchManager, BeginTellsWhetherTheFingerIsOverTheUi) {
    InputScene s;
    // Without an event system nothing of the UI can be under the finger.
    s.script.Press({540, 960});
    s.script.Release({540, 960});
    s.Play();
    {
        sg::Engine::Construction batch(s.engine);
        sg::Scene& scene = *s.engine.activeScene();
        auto* canvas = scene.CreateGameObject("canvas")->AddComponent<sg::Canvas>();
        canvas->scaleMode = sg::Canvas::ScaleMode::ConstantPixelSize;
        sg::GameObject* panel = scene.CreateGameObject("panel");
        auto* rect = panel->AddComponent<sg::RectTransform>();
        rect->SetParent(canvas->transform(), false);
        rect->SetSizeDelta({200, 200});
        panel->AddComponent<sg::Image>();
        scene.CreateGameObject("events")->AddComponent<sg::EventSystem>();
        batch.Finish();
    }
    for (Vector2 p : {Vector2(540, 960), Vector2(635, 1055), Vector2(645, 960), Vector2(10, 10)}) {
        s.script.Press(p);
        s.script.Release(p);
    }
    s.Play();
    EXPECT_EQ(s.Only({"begin"}), (Lines{"begin 540.0,960.0", "/", "/", "/", "begin 540.0,960.0 ui", "/", "/",
                                        "begin 635.0,1055.0 ui", "/", "/", "begin 645.0,960.0", "/", "/",
                                        "begin 10.0,10.0", "/", "/", "/"}));
}

TEST(TouchManager, ABeginObserverThatThrowsLeavesTheStartPointAsItWas) {
    InputScene s;
    s.script.Press({100, 100});
    s.script.Release({100, 100});
    s.Play();
    bool thrown = false;
    s.recorder->onNote = [&](const std::string& line) {
        if (line.rfind("begin", 0) == 0 && !thrown) {
            thrown = true;
            throw std::runtime_error("observer failed");
        }
    };
    s.journal.clear();
    s.script.Press({300, 300});
    EXPECT_THROW(s.engine.Tick(1 / 60.f), std::runtime_error);
    // The touch goes on from the old start point: the joystick and the click measure from (100, 100).
    s.script.Hold({200, 150});
    s.script.Release({100, 100});
    s.Play();
    EXPECT_EQ(s.Only({"joy", "click"}),
              (Lines{"joy 0.3086,0.1543", "/", "joy 0.0000,0.0000", "click 100.0,100.0 0.4000", "/", "/"}));
}

TEST(TouchManager, TouchesFlowWhileGameTimeStands) {
    // With the time scale at 0 a pause never reaches 0.03 s: the motion goes on until release.
    InputScene s;
    s.engine.SetTimeScale(0);
    s.script.Press({0, 0});
    s.script.Hold({10, 0});
    s.script.Hold({10, 0}, 10);
    s.script.Release({10, 0});
    s.Play();
    Lines expected = {"/", "hbegin right", "/"};
    for (int i = 0; i < 10; ++i) expected.push_back("/");
    expected.insert(expected.end(), {"hend", "/", "/"});
    EXPECT_EQ(s.Only({"hbegin", "hend"}), expected);
}

}  // namespace
}  // namespace sg::test
