/*
 * Feeds raw mouse and touch events to PrimaryPointer, frame by frame, and checks the single
 * pointer it reports; a last test checks how SDL finger and mouse coordinates become pixels. A
 * press claims the pointer for its device and touch id, and other presses are ignored until that
 * one lifts or focus is lost. This claim lasts across frames, so each case runs on one
 * PrimaryPointer, with BeginFrame before the events and EndFrame after them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/primary_pointer.h"
#include "engine/platform/sdl_pointer_mapping.h"

using namespace sg;

namespace {

using Device = PrimaryPointer::Device;

// One raw event; a frame is the events that arrive between two polls.
struct Ev {
    enum Kind { Down, Move, Up, Cancel } kind;
    Device device;
    long long touch;
    Vector2 at;
};
using Frame = std::vector<Ev>;

struct Case {
    std::string name;
    std::vector<Frame> frames;
    // Expected state at the end of each frame.
    std::vector<PointerFrame> expected;
};

Ev MouseDown(Vector2 p) {
    return {Ev::Down, Device::Mouse, 0, p};
}
Ev MouseMove(Vector2 p) {
    return {Ev::Move, Device::Mouse, 0, p};
}
Ev MouseUp(Vector2 p) {
    return {Ev::Up, Device::Mouse, 0, p};
}
Ev TouchDown(long long id, Vector2 p) {
    return {Ev::Down, Device::Touch, id, p};
}
Ev TouchMove(long long id, Vector2 p) {
    return {Ev::Move, Device::Touch, id, p};
}
Ev TouchUp(long long id, Vector2 p) {
    return {Ev::Up, Device::Touch, id, p};
}
Ev Lost() {
    // Cancel takes no arguments, so the device, id and position here are only fillers.
    return {Ev::Cancel, Device::Mouse, 0, {}};
}
PointerFrame Held(Vector2 p) {
    // The finger id is 0 whatever the touch id was, because only one pointer is reported.
    return {true, p, 0};
}
PointerFrame Up(Vector2 p) {
    return {false, p, 0};
}

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class PrimaryPointerCases : public ::testing::TestWithParam<Case> {};

TEST_P(PrimaryPointerCases, FramesFollowThePrimaryFinger) {
    const Case& c = GetParam();
    ASSERT_EQ(c.frames.size(), c.expected.size());
    PrimaryPointer pointer;
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
        pointer.BeginFrame();
        for (const Ev& e : c.frames[i]) {
            switch (e.kind) {
                case Ev::Down:
                    pointer.Down(e.device, e.touch, e.at);
                    break;
                case Ev::Move:
                    pointer.Move(e.device, e.touch, e.at);
                    break;
                case Ev::Up:
                    pointer.Up(e.device, e.touch, e.at);
                    break;
                case Ev::Cancel:
                    pointer.Cancel();
                    break;
            }
        }
        PointerFrame out;
        // A wrong value set beforehand, so that the 0 checked below shows EndFrame really writes
        // the field.
        out.fingerId = 99;
        pointer.EndFrame(out);
        EXPECT_EQ(out.down, c.expected[i].down) << "frame " << i;
        EXPECT_EQ(out.position, c.expected[i].position) << "frame " << i;
        EXPECT_EQ(out.fingerId, 0) << "frame " << i;
    }
}

// A tap inside one frame is spread over two: held at (10, 10) where it began, then up at (11, 10),
// or the press would be lost. Finger 2 does not take over by moving; it needs a new press once
// finger 1 has lifted. After a lost focus the pointer stays at (4, 4), and the late mouse up at
// (9, 9) changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrimaryPointerCases,
    ::testing::Values(
        Case{"MouseDrag",
             {{MouseDown({1, 2})}, {MouseMove({3, 4}), MouseMove({5, 6})}, {MouseUp({7, 8})}},
             {Held({1, 2}), Held({5, 6}), Up({7, 8})}},
        Case{"QuickTapWithinOneFrameIsDownThenUp",
             {{TouchDown(5, {10, 10}), TouchUp(5, {11, 10})}, {}, {}},
             {Held({10, 10}), Up({11, 10}), Up({11, 10})}},
        Case{"SecondFingerIgnoredUntilFirstLifts",
             {{TouchDown(1, {10, 10})},
              {TouchDown(2, {50, 50}), TouchMove(2, {60, 60}), TouchMove(1, {12, 10})},
              {TouchUp(2, {60, 60})},
              {TouchUp(1, {13, 10})},
              {TouchDown(2, {70, 70})}},
             {Held({10, 10}), Held({12, 10}), Held({12, 10}), Up({13, 10}), Held({70, 70})}},
        Case{"MouseIgnoredWhileTouchHeld",
             {{TouchDown(1, {10, 10})}, {MouseDown({90, 90}), MouseMove({91, 91}), MouseUp({92, 92})}},
             {Held({10, 10}), Held({10, 10})}},
        Case{"HoverMovesOnlyTheMouse", {{MouseMove({5, 5}), TouchMove(3, {40, 40})}}, {Up({5, 5})}},
        Case{"DoubleTapWithinOneFrameStaysDown",
             {{MouseDown({1, 1}), MouseUp({1, 1}), MouseDown({2, 2})}, {MouseUp({3, 3})}},
             {Held({2, 2}), Up({3, 3})}},
        Case{"FocusLostReleasesWhereThePointerIs",
             {{MouseDown({1, 1})}, {MouseMove({4, 4}), Lost()}, {MouseUp({9, 9})}},
             {Held({1, 1}), Up({4, 4}), Up({4, 4})}}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(SdlPointerMapping, TouchCornersAndMouseOnADenseDisplayLandOnPixelsWithYUp) {
    // A window of 540 x 960 units backed by 1080 x 1920 pixels.
    WindowMetrics m{540, 960, 1080, 1920};
    EXPECT_EQ(FingerToPixels(0, 0, m), Vector2(0, 1919)) << "top-left";
    EXPECT_EQ(FingerToPixels(1, 1, m), Vector2(1079, 0)) << "bottom-right";
    // Fingers come as fractions of the window and scale to the last pixel, not the size: 0.5 *
    // 1079 = 539.5. With y pointing up, 0.25 from the top is 0.75 * 1919.
    EXPECT_EQ(FingerToPixels(0.5f, 0.25f, m), Vector2(539.5f, 0.75f * 1919));
    EXPECT_EQ(MouseToPixels(0, 0, m), Vector2(0, 1919));
    // 270 * 2 = 540 across, and 1919 - 480 * 2 = 959 up from the bottom.
    EXPECT_EQ(MouseToPixels(270, 480, m), Vector2(540, 959)) << "window units are two pixels here";
}

}  // namespace
