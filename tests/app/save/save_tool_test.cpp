// silkgrove-save run as a user runs it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>

#include "foundation/data/data_main.h"
#include "tests/support/command.h"
#include "tests/support/temp_dir.h"

namespace {

using sg::test::Quote;

// Every test gets its own empty data folder, and each call to Tool runs the built program afresh,
// so one call can affect the next only through the files it leaves there.
class SaveToolTest : public ::testing::Test {
protected:
    sg::test::TempDir dir;
    // The arguments are appended as they stand, so "set nLevel 5" arrives as three words; a caller
    // must quote a path itself.
    sg::test::CommandResult Tool(const std::string& args) {
        return sg::test::RunCommand(Quote(SG_SAVE_TOOL) + " --data-dir " + Quote(dir.Path().string()) + " " +
                                    args);
    }
    std::string MainFile() const { return (dir.Path() / "DataMain.bin").string(); }
};

TEST_F(SaveToolTest, SetsGetsAndDumpsThroughTheStore) {
    // Nothing has been stored yet, so this 1 is the value the tool falls back on.
    EXPECT_EQ(Tool("get nLevel").out, "1\n");
    ASSERT_EQ(Tool("set nLevel 5").exitCode, 0);
    ASSERT_EQ(Tool("set 30 1.5").exitCode, 0) << "keys may be numbered";
    EXPECT_EQ(Tool("get nLevel").out, "5\n");
    auto dump = Tool("dump");
    EXPECT_EQ(dump.exitCode, 0) << dump.out;
    // The two pairs are the two values set above; the get between them stored nothing.
    EXPECT_NE(dump.out.find("2 pairs"), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find("nLevel                   10 Int     5"), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find("  ok"), std::string::npos) << dump.out;
    // Key 30, set by number above, is listed here under its name.
    EXPECT_NE(dump.out.find("speed                    30 Float   1.5"), std::string::npos) << dump.out;
    EXPECT_EQ(Tool("check " + Quote(MainFile())).exitCode, 0);
    ASSERT_EQ(Tool("reset").exitCode, 0);
    EXPECT_EQ(Tool("get nLevel").out, "1\n");
    EXPECT_NE(Tool("dump").out.find("0 pairs"), std::string::npos);
}

TEST_F(SaveToolTest, DumpShowsACodeThatDoesNotCheck) {
    // This set also leaves the folder with its version marker. Without it the get at the end would
    // read as a fresh start and prove nothing about the code.
    ASSERT_EQ(Tool("set countCoin 300").exitCode, 0);
    sg::ProgressTable t;
    t.Set(20, 300, 1);  // the value with a made-up code
    sg::test::WriteBytes(MainFile(), t.Encode());
    auto dump = Tool("dump");
    // A code that fails is shown in the listing but is no failure of dump itself, unlike a file
    // that cannot be decoded, which gives 1.
    EXPECT_EQ(dump.exitCode, 0);
    EXPECT_NE(dump.out.find("WRONG, expected"), std::string::npos) << dump.out;
    // The 300 in the file is not handed out once its code fails.
    EXPECT_EQ(Tool("get countCoin").out, "100\n");
}

TEST_F(SaveToolTest, ABrokenFileIsReportedWithANonZeroStatus) {
    ASSERT_EQ(Tool("set nLevel 5").exitCode, 0);
    auto bytes = sg::test::ReadBytes(MainFile());
    // Cutting the tail leaves the beginning intact, so decoding starts normally and then runs out
    // of bytes. The cut copy goes to its own file, and the real save stays whole.
    bytes.resize(bytes.size() - 10);
    auto broken = (dir.Path() / "broken.bin").string();
    sg::test::WriteBytes(broken, bytes);
    auto dump = Tool("dump " + Quote(broken));
    EXPECT_EQ(dump.exitCode, 1);
    EXPECT_NE(dump.out.find("cannot be read: the stream ends early"), std::string::npos) << dump.out;
    EXPECT_EQ(Tool("check " + Quote(broken)).exitCode, 1);
    EXPECT_EQ(Tool("check " + Quote((dir.Path() / "missing.bin").string())).exitCode, 1);
    // Things that are no save file at all: a folder, a pipe (read without waiting for a writer).
    auto folder = dir.Path() / "folder.bin";
    std::filesystem::create_directory(folder);
    auto pipe = dir.Path() / "pipe.bin";
    // Nobody ever opens the writing end, so a tool that opened the pipe in the ordinary blocking
    // way would hang the test here. Mode 0600 keeps permissions from being the reason for the
    // refusal.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const auto& p : {folder, pipe}) {
        auto r = Tool("dump " + Quote(p.string()));
        EXPECT_EQ(r.exitCode, 1) << p;
        EXPECT_NE(r.out.find(p.string() + ": cannot be read: not a readable file"), std::string::npos)
            << r.out;
    }
}

TEST_F(SaveToolTest, LookingWritesNothingAndSetSaysWhenItHadToReset) {
    // A folder with progress but no version marker (the preferences were cleared).
    ASSERT_EQ(Tool("set nLevel 5").exitCode, 0);
    std::filesystem::remove(dir.Path() / "preferences.json");
    const auto before = sg::test::ReadBytes(MainFile());
    const auto oldBefore = sg::test::ReadBytes((dir.Path() / "DataMain_old.bin").string());
    for (const char* look : {"get nLevel", "dump", "get countCoin"}) {
        auto r = Tool(look);
        EXPECT_EQ(r.exitCode, 0) << look << r.out;
    }
    // The file still holds 5, as the byte comparison below confirms; without the marker that value
    // is not used.
    EXPECT_EQ(Tool("get nLevel").out, "1\n") << "shows what a fresh start would read";
    EXPECT_EQ(sg::test::ReadBytes(MainFile()), before) << "get and dump leave the save alone";
    EXPECT_EQ(sg::test::ReadBytes((dir.Path() / "DataMain_old.bin").string()), oldBefore);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "preferences.json"));
    auto set = Tool("set countCoin 7");
    EXPECT_EQ(set.exitCode, 0);
    EXPECT_NE(set.out.find("the save was reset first"), std::string::npos) << set.out;
    // The whole output is compared, so a repeated reset notice would fail here; the first set must
    // have restored the marker.
    EXPECT_EQ(Tool("set countCoin 8").out, "countCoin = 8\n") << "only the first set resets";
}

TEST_F(SaveToolTest, RefusesWrongInputAndHelps) {
    struct Bad {
        const char* args;
        const char* message;
    };
    // The cases cover both ends of each rule. 2147483647 still fits a 32-bit int, so it is the
    // limit of 1000000000 that refuses it, not a failed conversion.
    const Bad bad[] = {
        {"set speed nan", "finite value of type Float"},
        {"set speed inf", "finite value of type Float"},
        {"set difficulty infinity", "finite value of type Float"},
        {"set nLevel 0", "nLevel must be from 1 to 1000000000"},
        {"set nLevel -3", "nLevel must be from 1 to 1000000000"},
        {"set nLevel 2147483647", "nLevel must be from 1 to 1000000000"},
        {"set countCoin -1", "countCoin must be 0 or more"},
    };
    for (const Bad& b : bad) {
        auto r = Tool(b.args);
        // Status 2 means the request was refused, as distinct from 1 for a file that cannot be
        // read.
        EXPECT_EQ(r.exitCode, 2) << b.args;
        EXPECT_NE(r.out.find(b.message), std::string::npos) << b.args << ": " << r.out;
    }
    // The value holds the terminal's clear-screen sequence; echoed raw in an error message, it
    // would act on the user's terminal.
    auto control = Tool(std::string("set speed ") + Quote("1\x1b[2J"));
    EXPECT_EQ(control.exitCode, 2);
    EXPECT_EQ(control.out.find('\x1b'), std::string::npos) << "no raw control bytes: " << control.out;
    // The trailing x spoils the number, and 500 digits echoed in full would break the 200-byte
    // bound, so the message has to shorten them.
    auto longValue = Tool("set speed " + std::string(500, '9') + "x");
    EXPECT_LT(longValue.out.size(), 200u) << longValue.out;
    EXPECT_EQ(Tool("set nLevel 1.5").exitCode, 2);
    EXPECT_EQ(Tool("set speed fast").exitCode, 2);
    EXPECT_EQ(Tool("get nothing").exitCode, 2);
    EXPECT_NE(Tool("").exitCode, 0);
    // A broken project file is named in the message.
    for (const char* text : {"{ not json", "[1, 2]"}) {
        // The first text is not JSON at all; the second is valid JSON but an array, not an object.
        // Both must give the same message.
        auto project = (dir.Path() / "project.json").string();
        sg::test::WriteBytes(project, std::vector<std::uint8_t>(text, text + std::strlen(text)));
        auto r = Tool("--project " + Quote(project) + " get nLevel");
        EXPECT_NE(r.exitCode, 0) << text;
        EXPECT_NE(r.out.find("project file " + project + " cannot be read"), std::string::npos) << r.out;
    }
    auto help = Tool("--help");
    EXPECT_EQ(help.exitCode, 0);
    for (const char* word : {"dump", "check", "get", "set", "reset", "--data-dir"}) {
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
    }
}

}  // namespace
