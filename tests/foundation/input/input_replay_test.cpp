#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/headless_platform.h"
#include "engine/platform/pointer_recorder.h"
#include "engine/platform/pointer_replay.h"
#include "event_journal.h"
#include "tests/engine/platform/recording_fixture.h"

namespace sg::test {
namespace {

// A session recorded once and replayed gives the same touch and swipe events, click durations
// (wall clock) and screen measurements included.
TEST(InputReplay, AReplayedSessionSendsTheSameEvents) {
    const sg::test::TempRecording file;
    const std::string& path = file.path;
    std::vector<std::string> recorded;
    {
        sg::ScriptedPointer script;
        sg::HeadlessPlatform platform(720, 1280, &script);
        sg::PointerRecorder recorder(path, &platform);
        InputScene s(&recorder, 1, 1);
        script.Press({100, 100});
        script.Drag({100, 100}, {400, 180}, 5);
        script.Hold({400, 180}, 4);
        script.Drag({400, 180}, {100, 100}, 3);
        script.Release({100, 100});
        script.Idle(2);
        script.Press({600, 1000});
        script.Drag({600, 1000}, {620, 500}, 6);
        script.Release({620, 500});
        const float deltas[] = {1 / 60.f, 0.012f, 0.03f, 0.021f};
        for (int i = 0; !script.Empty(); ++i) s.Step(deltas[i % 4]);
        recorded = s.journal;
    }
    ASSERT_GT(recorded.size(), 40u);
    EXPECT_NE(std::find(recorded.begin(), recorded.end(), "click 100.0,100.0 1.3000"), recorded.end());

    sg::PointerReplay replay(path);
    InputScene s(&replay);
    sg::test::ReplayToEnd(s.engine, replay, [&] { s.journal.push_back("/"); });
    EXPECT_EQ(s.journal, recorded);
}

// A real clock runs on between the frame's input poll and the touch service's update; recorded
// through the recorder's own clock, the frame reads one time, the one written to the file, so the
// replayed click lengths are those of the session.
TEST(InputReplay, ASessionOnARunningClockReplaysItsClickLengths) {
    struct RunningClock : sg::WallClock {
        mutable double now = 1766470000.0;
        mutable int reads = 0;
        // Time passes at each read, and not evenly.
        double NowUtcSeconds() const override { return now += 0.001 * ++reads; }
    };
    const sg::test::TempRecording file;
    const std::string& path = file.path;
    std::vector<std::string> recorded;
    {
        RunningClock running;
        sg::ScriptedPointer script;
        sg::HeadlessPlatform platform(720, 1280, &script);
        sg::PointerRecorder recorder(path, &platform, &running);
        InputScene s(&recorder);
        s.engine.SetWallClock(&recorder.wallClock());
        for (int i = 0; i < 2; ++i) {
            script.Press({100, 100});
            script.Hold({100, 100}, 3 + i);
            script.Release({100, 100});
        }
        while (!script.Empty()) s.Step();
        recorded = s.Only({"click"});
    }
    ASSERT_EQ(std::count_if(recorded.begin(), recorded.end(), [](const std::string& l) { return l != "/"; }),
              2);

    sg::PointerReplay replay(path);
    InputScene s(&replay);
    sg::test::ReplayToEnd(s.engine, replay, [&] { s.journal.push_back("/"); });
    EXPECT_EQ(s.Only({"click"}), recorded);
}

}  // namespace
}  // namespace sg::test
