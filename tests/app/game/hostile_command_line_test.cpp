// The game and the save tool refuse what a hostile command line hands them, saying what is wrong.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>

#include "tests/support/command.h"
#include "tests/support/temp_dir.h"

namespace {

using sg::test::Quote;

// Runs the game and the save tool as child processes and judges them by exit code and printed
// output. Each test gets a fresh temporary folder, puts a bad path or value on a command line
// built by Game or Tool, and looks for the expected message in the result. Both helpers append
// their arguments to the command as they stand, so a test must pass paths and odd values through
// Quote itself.
class HostileCommandLineTest : public ::testing::Test {
protected:
    sg::test::TempDir dir;
    std::string Path(const char* name) const { return (dir.Path() / name).string(); }
    sg::test::CommandResult Game(const std::string& args) {
        // `timeout` turns a hang into a failure of this test rather than of the whole run.
        return sg::test::RunCommand("timeout 60 " + Quote(SG_GAME) + " --headless --frames 2 --data-dir " +
                                    Quote(Path("data")) + " " + args);
    }
    sg::test::CommandResult Tool(const std::string& args) {
        return sg::test::RunCommand("timeout 60 " + Quote(SG_SAVE_TOOL) + " --data-dir " +
                                    Quote(Path("data")) + " " + args);
    }
};

TEST_F(HostileCommandLineTest, FilesThatAreNoFilesAreRefusedByWhatTheyAre) {
    std::filesystem::create_directory(Path("folder"));
    // No process opens the other end of this pipe, so a plain blocking open of it would wait until
    // `timeout` steps in.
    ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
    struct Case {
        std::string args;
        std::string message;
    };
    // /dev/zero never reaches an end, so a program that reads it like a regular file would not
    // finish.
    const Case cases[] = {
        {"--replay /dev/zero", "is a device"},
        {"--replay " + Quote(Path("folder")), "is a folder"},
        {"--replay " + Quote(Path("pipe")), "is a pipe"},
        {"--record " + Quote(Path("folder")), "is a folder"},
        {"--record /dev/null", "is a device"},
    };
    for (const Case& c : cases) {
        auto r = Game(c.args);
        EXPECT_NE(r.exitCode, 0) << c.args << ": " << r.out;
        // `timeout` exits with 124 when it has to stop the command. That is non-zero too, so the
        // check above would take a hang for a refusal.
        EXPECT_NE(r.exitCode, 124) << c.args << " hung";
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << ": " << r.out;
    }
    auto project = Tool("--project " + Quote(Path("pipe")) + " get nLevel");
    EXPECT_NE(project.exitCode, 0);
    EXPECT_NE(project.out.find("is a pipe"), std::string::npos) << project.out;
    auto device = Tool("--project /dev/zero get nLevel");
    EXPECT_NE(device.out.find("is a device"), std::string::npos) << device.out;
}

TEST_F(HostileCommandLineTest, SwitchesOutOfRangeAreRefusedWithTheirRange) {
    // 18446744073709551616 is 2^64, one more than an unsigned 64-bit number can hold. The empty
    // seed reaches the game as an argument only because it is quoted.
    const char* seeds[] = {"-1", "18446744073709551616", "1e3", "0x10", ""};
    for (const char* seed : seeds) {
        auto r = Game(std::string("--seed ") + Quote(seed));
        EXPECT_EQ(r.exitCode, 2) << seed << ": " << r.out;
        // None of the seeds contains this number, so a message that merely echoes the input cannot
        // match.
        EXPECT_NE(r.out.find("18446744073709551615"), std::string::npos) << seed << ": " << r.out;
    }
    EXPECT_EQ(Game("--seed 18446744073709551615").exitCode, 0);
    // nan compares false with both bounds, so a test for "below or above" alone would let it
    // through. 0.0009 lies just under the lower bound and 1e6 over the upper one.
    for (const char* every : {"nan", "inf", "0.0009", "1e6"}) {
        auto r = Game(std::string("--every ") + every);
        EXPECT_EQ(r.exitCode, 2) << every << ": " << r.out;
        EXPECT_NE(r.out.find("--every: must be a number from 0.001 to 100000"), std::string::npos) << r.out;
    }
    EXPECT_EQ(Game("--every 0.001").exitCode, 0) << "the bound itself is allowed";
    // Game always passes its own data folder, so this command is put together by hand.
    auto empty = sg::test::RunCommand(Quote(SG_GAME) + " --headless --frames 2 --data-dir ''");
    EXPECT_EQ(empty.exitCode, 2) << empty.out;
    EXPECT_NE(empty.out.find("--data-dir: must not be empty"), std::string::npos) << empty.out;
}

TEST_F(HostileCommandLineTest, ALevelAskedForOnADataFolderThatCannotBeWrittenPlaysOnWithAWarning) {
    // A file where the data folder's parent should be: nothing can be created there.
    std::ofstream(Path("file")) << "x";
    // A path that runs through a regular file cannot be created even by root, which would get past
    // a folder that is merely read-only.
    auto r =
        sg::test::RunCommand("timeout 60 " + Quote(SG_GAME) + " --headless --frames 2 --level 3 --data-dir " +
                             Quote(Path("file") + "/data"));
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("--level 3 cannot be stored"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("ran 2 frames"), std::string::npos) << r.out;
}

TEST_F(HostileCommandLineTest, WhatTheGameWritesIsCheckedTheSameWay) {
    std::filesystem::create_directory(Path("folder"));
    ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
    struct Case {
        std::string args;
        // In these cases an empty value exits with 2, and a path of the wrong kind with 1.
        int exitCode;
        std::string message;
    };
    const Case cases[] = {
        {"--write-schema " + Quote(Path("pipe")), 1, "--write-schema: " + Path("pipe") + " is a pipe"},
        {"--write-schema " + Quote(Path("folder")), 1, "is a folder"},
        {"--write-schema ''", 2, "--write-schema: must not be empty"},
        {"--audio-out " + Quote(Path("pipe")), 1, "--audio-out: " + Path("pipe") + " is a pipe"},
        {"--audio-out " + Quote(Path("folder")), 1, "is a folder"},
    };
    for (const Case& c : cases) {
        auto r = Game(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args << ": " << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << ": " << r.out;
    }
    // An earlier recording is replaced, and the log says so.
    std::ofstream(Path("old.rec")) << "an earlier session";
    // The temporary stream above closes at the end of its statement, so the old file is complete
    // before the game starts.
    auto r = Game("--record " + Quote(Path("old.rec")));
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("--record: " + Path("old.rec") + " exists; this run's recording replaces it"),
              std::string::npos)
        << r.out;
}

TEST_F(HostileCommandLineTest, MessagesQuoteWhatTheyWereHandedSafely) {
    // A frame line whose x holds an escape sequence, a NUL and a long tail.
    std::ofstream(Path("bad.rec"), std::ios::binary)
        << "silkgrove-pointer-recording 3\nf 0.0166 0 " << std::string("\x1b[2J\0zz", 7)
        << std::string(5000, '9') << " 5 0 720 1280 1700000000 -\n";
    // The second string is the text expected in the output: control bytes appear as \x and two hex
    // digits, so ESC becomes \x1b and NUL \x00, while printable characters stay. The recording's
    // string is given its length, 7, because the NUL would otherwise end it after four bytes.
    const std::pair<std::string, std::string> cases[] = {
        {"--replay " + Quote(Path("bad.rec")), "x '\\x1b[2J\\x00zz999"},
        {"--scene " + Quote("park\x1b]0;owned\x07"), "no showcase \"park\\x1b]0;owned\\x07\""},
    };
    for (const auto& [args, shown] : cases) {
        auto r = Game(args);
        EXPECT_NE(r.exitCode, 0) << args;
        EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << "a raw escape byte: " << r.out;
        EXPECT_NE(r.out.find(shown), std::string::npos) << r.out;
        // The 5000 nines alone would break this limit if the value were printed whole.
        EXPECT_LT(r.out.size(), 2000u) << "a long value is shortened";
    }
}

}  // namespace
