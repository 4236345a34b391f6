// The analytics file: one JSON object per line, appended, with the wall-clock time of the event.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/services/analytics.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Drives the sink with a clock the test sets by hand, then reads the written file back from disk
// and compares it with what each event should have left. The later tests put the sink where it
// cannot write and count the warnings captured while events are sent. The reading helper returns
// one entry per line; a final newline adds no extra entry, and a file that cannot be opened gives
// an empty list.
std::vector<std::string> Lines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(AnalyticsFileSink, AppendsOneJsonLinePerEventWithTheClocksTime) {
    sg::test::TempDir dir{"analytics"};
    const fs::path file = dir.Path() / sg::AnalyticsFileSink::kFileName;
    sg::ManualWallClock clock(1766584200.25);  // 2025-12-24T13:50:00.250Z
    {
        sg::AnalyticsFileSink sink(file, clock);
        sink.GameStarted("3");
        // Each line is in the file as soon as the call returns, before the sink goes.
        ASSERT_EQ(Lines(file).size(), 1u);
        // Moves the time from 13:50:00.250 to 13:51:01.250, so the second line shows that each
        // event takes its own time.
        clock.Advance(61);
        sink.GameFinished(true, 10.0f, "3");
    }
    {
        sg::AnalyticsFileSink again(file, clock);  // a later run appends
        again.GameFinished(false, 2.5f, "say \"4\"");
    }
    const std::vector<std::string> lines = Lines(file);
    ASSERT_EQ(lines.size(), 3u);
    // Comparing whole strings fixes the key order, the three-digit milliseconds and the score
    // 10.0f being written as 10.
    EXPECT_EQ(lines[0], R"({"event":"game_started","level":"3","time":"2025-12-24T13:50:00.250Z"})");
    EXPECT_EQ(
        lines[1],
        R"({"event":"game_finished","completed":true,"score":10,"level":"3","time":"2025-12-24T13:51:01.250Z"})");
    // Parsed rather than compared as text, so the quotes in the level name must survive escaping
    // and reading back.
    const auto last = nlohmann::json::parse(lines[2]);
    EXPECT_EQ(last["completed"], false);
    EXPECT_DOUBLE_EQ(last["score"].get<double>(), 2.5);
    EXPECT_EQ(last["level"], "say \"4\"");
}

TEST(AnalyticsFileSink, ReadsTheEnginesClockAtEachEvent) {
    sg::test::TempDir dir{"analytics"};
    sg::Engine engine;
    sg::AnalyticsFileSink sink(dir.Path() / "a.jsonl", engine);
    sg::ManualWallClock clock(0);
    engine.SetWallClock(&clock);  // set after the sink was made
    sink.GameStarted("1");
    // The clock is declared last and so destroyed first; the engine must let go of it before that.
    engine.SetWallClock(nullptr);
    EXPECT_EQ(nlohmann::json::parse(Lines(dir.Path() / "a.jsonl").at(0))["time"], "1970-01-01T00:00:00.000Z");
}

TEST(AnalyticsFileSink, AFileThatCannotBeOpenedIsReportedOnceAndPlayGoesOn) {
    sg::test::TempDir dir{"analytics"};
    sg::ManualWallClock clock;
    sg::AnalyticsFileSink sink(dir.Path() / "missing" / "analytics.jsonl", clock);
    // Capturing starts after the sink is made, so the single warning expected below has to come
    // from the two events.
    sg::LogCapture log;
    EXPECT_NO_THROW(sink.GameStarted("1"));
    EXPECT_NO_THROW(sink.GameFinished(true, 10, "1"));
    EXPECT_EQ(log.Count(sg::LogLevel::Warning), 1);
}

}  // namespace

namespace {

TEST(AnalyticsFileSink, APipeALinkOrAFolderInItsPlaceIsNotWrittenAndPlayGoesOn) {
    sg::test::TempDir dir{"analytics"};
    const fs::path outside = dir.Path() / "outside.txt";
    std::ofstream(outside) << "keep me\n";
    struct Case {
        const char* what;
        // Returns void because ASSERT_EQ needs that; a failed assertion leaves only the lambda,
        // not the test.
        void (*make)(const fs::path& at, const fs::path& outside);
        const char* message;
    };
    const Case cases[] = {
        {"a pipe", [](const fs::path& at, const fs::path&) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); },
         "it is a pipe"},
        {"a link", [](const fs::path& at, const fs::path& out) { fs::create_symlink(out, at); },
         "it is a link, which is not followed"},
        {"a folder", [](const fs::path& at, const fs::path&) { fs::create_directories(at / "x"); },
         "directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path at = dir.Path() / (std::string(c.what) + ".jsonl");
        c.make(at, outside);
        sg::ManualWallClock clock;
        sg::AnalyticsFileSink sink(at, clock);
        sg::LogCapture log;
        // A pipe without a reader would hold the game here if it were opened to wait for one.
        EXPECT_NO_THROW(sink.GameStarted("1"));
        EXPECT_NO_THROW(sink.GameFinished(true, 10, "1"));
        EXPECT_EQ(log.Count(sg::LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains(sg::LogLevel::Warning, c.message))
            << (log.lines.empty() ? "" : log.lines[0].text);
    }
    // Had the link been followed, event lines would stand after this one.
    EXPECT_EQ(Lines(outside), std::vector<std::string>{"keep me"});
}

}  // namespace
