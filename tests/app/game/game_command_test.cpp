// The game executable from the outside: what it plays, what it stores and what it refuses.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "tests/support/command.h"
#include "tests/support/temp_dir.h"

namespace {

using sg::test::Quote;

class GameCommandTest : public ::testing::Test {
protected:
    sg::test::TempDir dir;
    sg::test::CommandResult Game(const std::string& args) {
        return sg::test::RunCommand("timeout 120 " + Quote(SG_GAME) + " --headless --data-dir " +
                                    Quote(dir.Path().string()) + " " + args);
    }
    std::string Analytics() const {
        std::ifstream in(dir.Path() / "analytics.jsonl");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

// The lines of `out` that contain `fragment`, in order.
std::vector<std::string> LinesWith(const std::string& out, const std::string& fragment) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < out.size()) {
        std::size_t end = out.find('\n', at);
        if (end == std::string::npos) end = out.size();
        std::string line = out.substr(at, end - at);
        if (line.find(fragment) != std::string::npos) lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

TEST_F(GameCommandTest, GoesThroughTheStartSceneToTheStoredLevel) {
    auto r = Game("--level 1 --frames 120");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(
        LinesWith(r.out, "next scene"),
        (std::vector<std::string>{"next scene: Start (build index 0)", "next scene: Level1 (build index 1)"}))
        << r.out;
    EXPECT_NE(r.out.find("level 1 begun"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("ran 120 frames"), std::string::npos) << r.out;
    EXPECT_NE(Analytics().find(R"("event":"game_started","level":"1")"), std::string::npos) << Analytics();
}

TEST_F(GameCommandTest, TheLevelSwitchIsStoredBeforeTheStartSceneReadsIt) {
    // a build of two scenes plays its last scene for every later level
    auto r = Game("--level 4 --frames 120");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("level 4 begun"), std::string::npos) << r.out;
    EXPECT_NE(Analytics().find(R"("level":"4")"), std::string::npos) << Analytics();
    // and it stays stored for the next start without the switch
    auto again = Game("--frames 120");
    EXPECT_NE(again.out.find("level 4 begun"), std::string::npos) << again.out;
}

TEST_F(GameCommandTest, PlaysTheSandboxShowcaseAndPrintsItsLevelEvents) {
    auto r = Game("--scene sandbox --frames 600 --autoplay --seed 3");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(LinesWith(r.out, "next scene"), std::vector<std::string>{"next scene: sandbox"}) << r.out;
    // the built-in player's script: play begins, a web is laid, a fly caught and placed
    for (const char* event : {"level 1 begun", "Web laid", "Fly stuck", "Fly caught", "Tree part grown"})
        EXPECT_NE(r.out.find(event), std::string::npos) << event << "\n" << r.out;
    EXPECT_NE(r.out.find("ran 600 frames (10 s of game time) in scene sandbox"), std::string::npos) << r.out;
}

TEST_F(GameCommandTest, AnUnknownShowcaseIsRefusedWithTheListOfShowcases) {
    auto r = Game("--scene nowhere --frames 2");
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_NE(r.out.find("there is no showcase \"nowhere\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("the showcases are: kit, mesh, sandbox"), std::string::npos) << r.out;
    // a scene of the build is no showcase
    EXPECT_EQ(Game("--scene Level1 --frames 2").exitCode, 1);
}

// An autoplayed level recorded, then replayed without the autoplayer from a fresh save with the
// same seed: the game goes through the same events and leaves the same save and analytics behind.
// The recording keeps the session's seed: the replay is given neither the seed nor the autoplayer.
TEST(GameRecording, AnAutoplayedLevelReplaysToTheSameWinAndTheSameSave) {
    sg::test::TempDir dir;
    const std::string rec = (dir.Path() / "level1.rec").string();
    auto run = [&](const std::string& folder, const std::string& args) {
        return sg::test::RunCommand("timeout 120 " + Quote(SG_GAME) + " --headless --level 1 --data-dir " +
                                    Quote((dir.Path() / folder).string()) + " " + args);
    };
    const auto recorded = run("recorded", "--seed 11 --autoplay --levels 1 --record " + Quote(rec));
    ASSERT_EQ(recorded.exitCode, 0) << recorded.out;
    ASSERT_NE(recorded.out.find("level 1 won; next level 2"), std::string::npos) << recorded.out;
    const auto replayed = run("replayed", "--replay " + Quote(rec));
    ASSERT_EQ(replayed.exitCode, 0) << replayed.out;
    EXPECT_NE(replayed.out.find("--replay: seed 11, as recorded"), std::string::npos) << replayed.out;
    // The replay prints what the game printed; the autoplayer's own lines are left out.
    const std::regex autoplayerLine(
        R"(level \d+ (begin \(|won in |lost in |restart$).*|level \d+  .*|autoplay: .*)");
    std::string gameLines;
    for (const std::string& line : LinesWith(recorded.out, ""))
        if (!std::regex_match(line, autoplayerLine)) gameLines += line + "\n";
    std::string replayLines;
    for (const std::string& line : LinesWith(replayed.out, ""))
        if (line.rfind("--replay: seed", 0) != 0) replayLines += line + "\n";
    EXPECT_EQ(replayLines, gameLines);
    for (const char* file : {"DataMain.bin", "analytics.jsonl"}) {
        const auto a = sg::test::ReadBytes(dir.Path() / "recorded" / file);
        EXPECT_FALSE(a.empty()) << file;
        EXPECT_EQ(sg::test::ReadBytes(dir.Path() / "replayed" / file), a) << file;
    }
    // A --seed other than the recorded one is said (and the replay goes its own way).
    const auto other = run("other", "--seed 12 --replay " + Quote(rec));
    EXPECT_NE(other.out.find("recorded with seed 11, not 12"), std::string::npos) << other.out;
}

TEST_F(GameCommandTest, SceneAndLevelExcludeEachOther) {
    auto r = Game("--scene sandbox --level 2 --frames 2");
    EXPECT_EQ(r.exitCode, 2) << r.out;
    EXPECT_NE(r.out.find("excludes"), std::string::npos) << r.out;
}

}  // namespace
