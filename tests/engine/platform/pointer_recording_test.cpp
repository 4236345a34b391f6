/*
 * Records a scripted session to a file, replays it into a second engine and expects the same
 * observations in each frame; further tests give the reader hand-written texts, whole and broken.
 * While recording, PointerRecorder stands between the platform and Input. On replay, PointerReplay
 * takes that place and also supplies the frame lengths and the wall clock, so the caller must pass
 * NextDeltaTime to Tick and install the replay's clock to get the same session.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/platform/headless_platform.h"
#include "engine/platform/pointer_recorder.h"
#include "engine/platform/pointer_replay.h"
#include "tests/engine/platform/recording_fixture.h"

using namespace sg;

namespace {

// What the game saw in one frame.
struct Seen {
    bool pressed, held, released;
    Vector2 position;
    float unscaledDelta;
    int width, height;
    double wall;
    KeySet keys;
    bool nDown, nUp;
    // Floats are compared exactly, with no tolerance: a value that changes at all on its way
    // through the text file makes the frames differ.
    bool operator==(const Seen& o) const {
        return pressed == o.pressed && held == o.held && released == o.released &&
               position.x == o.position.x && position.y == o.position.y && unscaledDelta == o.unscaledDelta &&
               width == o.width && height == o.height && wall == o.wall && keys == o.keys &&
               nDown == o.nDown && nUp == o.nUp;
    }
};

// Call it after a Tick and before the next, because the pressed, released, down and up flags
// describe a single frame.
Seen Observe(Engine& engine) {
    Input& in = Input::Of(engine);
    return {in.pressedThisFrame(),
            in.held(),
            in.releasedThisFrame(),
            in.position(),
            engine.time().unscaledDeltaTime,
            engine.screenWidth,
            engine.screenHeight,
            engine.wallClock().NowUtcSeconds(),
            in.keysHeld(),
            in.KeyDown(Key::N),
            in.KeyUp(Key::N)};
}

TEST(PointerRecording, AReplayedSessionIsTheSameFrameByFrame) {
    sg::test::TempRecording file;
    // Lives outside the block below, so the recording engine is gone before a fresh one replays
    // and only the file links the two.
    std::vector<Seen> recorded;
    {
        Engine engine;
        ManualWallClock wall(1766470000.125);
        engine.SetWallClock(&wall);
        ScriptedPointer script;
        script.Idle(2);
        script.Press({100.25f, 200.5f});
        script.PressKey("LeftShift");
        // 1/3 has no finite decimal form and 333.3 is no exact float, so rounding too early in the
        // writer would show up here.
        script.Drag({100.25f, 200.5f}, {333.3f, 1.0f / 3.0f}, 7);
        script.TapKey("N");
        script.ReleaseKey("LeftShift");
        script.Release({333.3f, 1.0f / 3.0f});
        script.Press({5, 5});
        script.Release({5, 5});
        // Never released, so that the checks past the end can find a key still held.
        script.PressKey("F12");
        script.Idle(3);
        HeadlessPlatform platform(720, 1280, &script);
        PointerRecorder recorder(file.path, &platform);
        Input::Of(engine).SetSource(&recorder);
        // Uneven frame lengths, one longer than the engine accepts (it is cut and recorded cut).
        const float deltas[] = {1 / 60.f, 0.0213f, 1 / 30.f, 0.5f, 0.0071f};
        for (int i = 0; !script.Empty(); ++i) {
            // The clock moves before the tick, so the frame is recorded with the same time that
            // Observe reads after it. The steps grow, 0.0173 s, then 0.0346 s and so on, which
            // keeps frames from sharing one interval.
            wall.Advance(0.0173 * (i + 1));
            engine.Tick(deltas[i % 5]);
            recorded.push_back(Observe(engine));
        }
        // The recording is closed before its text is read; the checks below expect the closing
        // "end" line with the frame count.
        recorder.Close();
        EXPECT_EQ(recorder.framesWritten(), static_cast<std::int64_t>(recorded.size()));
    }
    const std::string text = file.Read();
    // With a start position of 0, rfind can match only at the very beginning, so this tests the
    // prefix.
    EXPECT_EQ(text.rfind("silkgrove-pointer-recording 3\n", 0), 0u) << text;
    // The frame in which N is tapped while LeftShift is still down: the keys are the last column,
    // joined by a comma.
    EXPECT_NE(text.find(" N,LeftShift\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nend " + std::to_string(recorded.size()) + "\n"), std::string::npos) << text;

    Engine engine;
    PointerReplay replay(file.path);
    ASSERT_EQ(replay.FrameCount(), recorded.size());
    Input::Of(engine).SetSource(&replay);
    LogCapture log;
    std::vector<Seen> replayed;
    // ReplayToEnd feeds the recorded frame lengths and installs the recorded clock. This is why no
    // warning is expected and why `wall` and `unscaledDelta` can match.
    sg::test::ReplayToEnd(engine, replay, [&] { replayed.push_back(Observe(engine)); });
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    ASSERT_EQ(replayed.size(), recorded.size());
    // Compared one by one so that a failure gives the number of the frame that differs.
    for (std::size_t i = 0; i < recorded.size(); ++i)
        EXPECT_TRUE(replayed[i] == recorded[i]) << "frame " << i;

    // Past the end the pointer keeps its last state.
    engine.Tick(replay.NextDeltaTime());
    // The session ended with the pointer up at (5, 5) and F12 down. The extra tick must keep F12
    // held without reporting a second press.
    EXPECT_FALSE(Input::Of(engine).held());
    EXPECT_EQ(Input::Of(engine).position(), Vector2(5, 5));
    EXPECT_TRUE(Input::Of(engine).KeyHeld("F12"));
    EXPECT_FALSE(Input::Of(engine).KeyDown("F12"));
}

// The down column reads 0, 1, 1, 0, so the press belongs to frame 1 and the release to frame 3. A
// missing keys column must read as no keys held.
TEST(PointerRecording, ARecordingOfTheFirstFormatStillReplays) {
    // Written by the first recorder, before keys were recorded: no keys column.
    const std::string text =
        "silkgrove-pointer-recording 1\n"
        "# frame: dt down x y finger width height wallUtc\n"
        "f 0.016666668 0 540 960 0 1080 1920 1766470000.25\n"
        "f 0.016666668 1 540 960 0 1080 1920 1766470000.2666667\n"
        "f 0.016666668 1 600.5 1000 0 1080 1920 1766470000.2833333\n"
        "f 0.016666668 0 600.5 1000 0 1080 1920 1766470000.3\n"
        "end 4\n";
    PointerReplay replay = PointerReplay::FromText(text, "v1.rec");
    Engine engine;
    Input& in = Input::Of(engine);
    in.SetSource(&replay);
    engine.SetWallClock(&replay.wallClock());
    std::vector<Seen> seen;
    while (!replay.Finished()) {
        engine.Tick(replay.NextDeltaTime());
        seen.push_back(Observe(engine));
    }
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_FALSE(seen[0].held);
    EXPECT_TRUE(seen[1].pressed);
    EXPECT_EQ(seen[2].position, Vector2(600.5f, 1000));
    EXPECT_TRUE(seen[3].released);
    EXPECT_EQ(seen[3].width, 1080);
    // Exact equality holds only if the reader parses the text to the same double as the compiler
    // does.
    EXPECT_EQ(seen[3].wall, 1766470000.3);
    for (const Seen& s : seen) EXPECT_TRUE(s.keys.Empty());
}

TEST(PointerRecording, AReplayRunWithOtherFrameLengthsWarnsOnceAndOverridesTheWindow) {
    const std::string text =
        "silkgrove-pointer-recording 1\n"
        "f 0.02 1 1 2 0 100 200 5\n"
        "f 0.02 0 1 2 0 100 200 6\n"
        "end 2\n";
    // FromText needs no file; the second argument is the name given to the text.
    PointerReplay replay = PointerReplay::FromText(text, "mem.rec");
    Engine engine;
    // The window is still polled, but the recording decides the pointer and the screen.
    ScriptedPointer live;
    // Two frames of input, as many as the run below, so an empty script afterwards proves that the
    // window was polled in both.
    live.Hold({900, 900}, 2);
    HeadlessPlatform window(720, 1280, &live);
    replay.SetPlatform(&window);
    Input::Of(engine).SetSource(&replay);
    LogCapture log;
    // Ticks with 0.01 where the recording says 0.02. Both frames disagree, yet only the first is
    // to be reported.
    engine.Run(2, 0.01f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("frame 0"));
    EXPECT_TRUE(live.Empty());
    EXPECT_EQ(engine.screenWidth, 100);
    EXPECT_EQ(Input::Of(engine).position(), Vector2(1, 2));
    EXPECT_EQ(replay.wallClock().NowUtcSeconds(), 6.0);
}

struct Broken {
    std::string name;
    std::string text;
    std::string where;  // "file:line"
    std::string what;
};

void PrintTo(const Broken& b, std::ostream* os) {
    *os << b.name;
}

class BrokenRecordings : public ::testing::TestWithParam<Broken> {};

TEST_P(BrokenRecordings, AreRefusedWithFileLineAndReason) {
    const Broken& b = GetParam();
    sg::test::TempRecording file;
    // Goes through a real file so that the message can be checked for its path.
    file.Write(b.text);
    try {
        PointerReplay replay(file.path);
        FAIL() << "accepted: " << b.text;
    } catch (const EngineError& e) {
        const std::string msg = e.what();
        EXPECT_NE(msg.find(file.path + ":" + b.where + ":"), std::string::npos) << msg;
        EXPECT_NE(msg.find(b.what), std::string::npos) << msg;
    }
}

const std::string kHead = "silkgrove-pointer-recording 1\n";
// Eight values after the "f", as the first format wants; kFrame3 has a ninth for the keys.
const std::string kFrame = "f 0.016 1 10 20 0 1080 1920 100\n";
const std::string kHead2 = "silkgrove-pointer-recording 2\n";
const std::string kHead3 = "silkgrove-pointer-recording 3\n";
const std::string kFrame3 = "f 0.016 1 10 20 0 1080 1920 100 -\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenRecordings,
    ::testing::Values(
        Broken{"Empty", "", "0", "empty"},
        Broken{"NotARecording", "{\"frames\": []}\n", "1", "not a pointer recording"},
        Broken{"NoVersion", "silkgrove-pointer-recording\nend 0\n", "1", "no version"},
        Broken{"FutureVersion", "silkgrove-pointer-recording 4\nend 0\n", "1", "version 4 is not supported"},
        Broken{"CutMidLine", kHead + kFrame + "f 0.016 1 1", "3", "cut off"},
        Broken{"CutAtLineEnd", kHead + kFrame + kFrame, "3", "truncated"},
        Broken{"MissingValue", kHead + "f 0.016 1 10 20 0 1080 1920\nend 1\n", "2", "expected 8"},
        Broken{"BadNumber", kHead + kFrame + "f 0.016 1 1O 20 0 1080 1920 100\nend 2\n", "3", "x '1O'"},
        Broken{"NotFinite", kHead + "f nan 1 10 20 0 1080 1920 100\nend 1\n", "2", "dt 'nan'"},
        Broken{"DownNotABool", kHead + "f 0.016 2 10 20 0 1080 1920 100\nend 1\n", "2",
               "down must be 0 or 1"},
        Broken{"WallClockBeyondTheDates", kHead + "f 0.016 1 10 20 0 1080 1920 1e300\nend 1\n", "2",
               "wallUtc is outside"},
        Broken{"NoScreen", kHead + "f 0.016 1 10 20 0 0 1920 100\nend 1\n", "2", "screen size"},
        Broken{"WrongCount", kHead + kFrame + "end 2\n", "3", "counts 2 frames but the file has 1"},
        Broken{"AfterEnd", kHead + kFrame + "end 1\n" + kFrame, "4", "after the end"},
        Broken{"UnknownLine", kHead + "g 1 2\n", "2", "unknown line kind 'g'"},
        Broken{"EmptyLine", kHead + "\n" + kFrame + "end 1\n", "2", "empty line"},
        Broken{"NoKeysInTheSecondFormat", kHead2 + "f 0.016 1 10 20 0 1080 1920 100\nend 1\n", "2",
               "expected 9"},
        Broken{"KeysInTheFirstFormat", kHead + "f 0.016 1 10 20 0 1080 1920 100 N\nend 1\n", "2",
               "expected 8"},
        Broken{"UnknownKey", kHead2 + "f 0.016 1 10 20 0 1080 1920 100 N,Hyper\nend 1\n", "2",
               "'Hyper' is not a key name"},
        Broken{"EmptyKeyName", kHead2 + "f 0.016 1 10 20 0 1080 1920 100 N,\nend 1\n", "2",
               "'' is not a key name"},
        Broken{"SeedAfterAFrame", kHead3 + kFrame3 + "seed 4\nend 1\n", "3", "after frame lines"},
        Broken{"TwoSeeds", kHead3 + "seed 4\nseed 5\nend 0\n", "3", "a second seed line"},
        Broken{"SeedNotANumber", kHead3 + "seed -4\nend 0\n", "2", "seed '-4' is not a whole number"},
        Broken{"SeedBeyond64Bits", kHead3 + "seed 18446744073709551616\nend 0\n", "2",
               "is not a whole number"},
        Broken{"SeedInTheSecondFormat", kHead2 + "seed 4\nend 0\n", "2", "unknown line kind 'seed'"},
        Broken{"Binary", std::string("\x89PNG\r\n\x1a\n\0\0", 10), "1", "not a pointer recording"}),
    [](const ::testing::TestParamInfo<Broken>& info) { return info.param.name; });

TEST(PointerRecording, TheSessionsSeedIsKept) {
    sg::test::TempRecording file;
    {
        // 2^64 - 1, the largest seed, would be damaged by a detour through a signed integer or a
        // double. With no platform and no frames the file must still load.
        PointerRecorder recorder(file.path, nullptr, nullptr, 18446744073709551615ull);
        recorder.Close();
    }
    EXPECT_EQ(PointerReplay(file.path).seed(), std::optional<std::uint64_t>(18446744073709551615ull));
    {
        // Without a seed argument the replay reports no value, which stays distinct from a seed of
        // 0.
        PointerRecorder recorder(file.path, nullptr);
        recorder.Close();
    }
    EXPECT_EQ(PointerReplay(file.path).seed(), std::nullopt);
    // older recordings have none
    EXPECT_EQ(PointerReplay::FromText(kHead2 + "end 0\n", "old.rec").seed(), std::nullopt);
}

TEST(PointerRecording, AnUnfinishedRecordingCanBePlayedUpToItsLastWholeFrame) {
    const std::string text = kHead + kFrame + "# comment\n" + kFrame + "f 0.016 0 3";
    // The last argument accepts a text that stops early: the cut third frame is dropped and the
    // comment line is not counted, leaving 2 frames. Without it the same text is refused.
    PointerReplay replay = PointerReplay::FromText(text, "crash.rec", true);
    EXPECT_EQ(replay.FrameCount(), 2u);
    EXPECT_THROW(PointerReplay::FromText(text, "crash.rec"), EngineError);
}

TEST(PointerRecording, MissingFilesNameThePath) {
    // Holds a file path whose folder does not exist, so opening fails for writing as well as for
    // reading.
    const std::string dir = "/nonexistent-silkgrove-dir/x.rec";
    try {
        PointerRecorder recorder(dir, nullptr);
        FAIL();
    } catch (const EngineError& e) {
        EXPECT_NE(std::string(e.what()).find(dir), std::string::npos) << e.what();
    }
    try {
        PointerReplay replay(dir);
        FAIL();
    } catch (const EngineError& e) {
        EXPECT_NE(std::string(e.what()).find(dir), std::string::npos) << e.what();
    }
}

}  // namespace
