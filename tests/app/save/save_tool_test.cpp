// silkgrove-save run as a user runs it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>

#include "foundation/data/data_main.h"
#include "tests/engine/io/mono_tool.h"
#include "tests/engine/io/temp_dir.h"

namespace {

using sg::test::Quote;

class SaveToolTest : public ::testing::Test {
protected:
    sg::test::TempDir dir;
    sg::test::CommandResult Tool(const std::string& args) {
        return sg::test::RunCommand(Quote(SG_SAVE_TOOL) + " --data-dir " + Quote(dir.Path().string()) + " " +
                                    args);
    }
    std::string MainFile() const { return (dir.Path() / "DataMain.bin").string(); }
};

TEST_F(SaveToolTest, SetsGetsAndDumpsThroughTheStore) {
    EXPECT_EQ(Tool("get nLevel").out, "1\n");
    ASSERT_EQ(Tool("set nLevel 5").exitCode, 0);
    ASSERT_EQ(Tool("set 30 1.5").exitCode, 0) << "keys may be numbered";
    EXPECT_EQ(Tool("get nLevel").out, "5\n");
    auto dump = Tool("dump");
    EXPECT_EQ(dump.exitCode, 0) << dump.out;
    EXPECT_NE(dump.out.find("2 pairs"), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find("nLevel                   10 Int     5"), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find("  ok"), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find("speed                    30 Float   1.5"), std::string::npos) << dump.out;
    EXPECT_EQ(Tool("check " + Quote(MainFile())).exitCode, 0);
    ASSERT_EQ(Tool("reset").exitCode, 0);
    EXPECT_EQ(Tool("get nLevel").out, "1\n");
    EXPECT_NE(Tool("dump").out.find("0 pairs"), std::string::npos);
}

TEST_F(SaveToolTest, DumpShowsACodeThatDoesNotCheck) {
    ASSERT_EQ(Tool("set countCoin 300").exitCode, 0);
    sg::ProgressTable t;
    t.Set(20, 300, 1);  // the value with a made-up code
    sg::test::WriteBytes(MainFile(), t.Encode());
    auto dump = Tool("dump");
    EXPECT_EQ(dump.exitCode, 0);
    EXPECT_NE(dump.out.find("WRONG, expected"), std::string::npos) << dump.out;
    EXPECT_EQ(Tool("get countCoin").out, "100\n");
}

TEST_F(SaveToolTest, ABrokenFileIsReportedWithANonZeroStatus) {
    ASSERT_EQ(Tool("set nLevel 5").exitCode, 0);
    auto bytes = sg::test::ReadBytes(MainFile());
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
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const auto& p : {folder, pipe}) {
        auto r = Tool("dump " + Quote(p.string()));
        EXPECT_EQ(r.exitCode, 1) << p;
        EXPECT_NE(r.out.find(p.string() + ": cannot be read: not a readable file"), std::string::npos)
            << r.out;
    }
}

TEST_F(SaveToolTest, RefusesWrongInputAndHelps) {
    EXPECT_EQ(Tool("set nLevel 1.5").exitCode, 2);
    EXPECT_EQ(Tool("set speed fast").exitCode, 2);
    EXPECT_EQ(Tool("get nothing").exitCode, 2);
    EXPECT_NE(Tool("").exitCode, 0);
    // A broken project file is named in the message.
    for (const char* text : {"{ not json", "[1, 2]"}) {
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
