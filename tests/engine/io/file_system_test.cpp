/*
 * Checks how files are replaced and read, and how the data folder is chosen. The replace and write
 * tests use real temporary folders through a wrapper that records each step and can stop at a
 * chosen one; what is left on disk is then read back. The step to fail at is set before the
 * operation runs. Folder lookup gets its environment from the test, so the machine's own variables
 * play no part.
 */
#include "engine/io/file_system.h"
#include "engine/io/data_folder.h"
#include "engine/io/fault_file_system.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <map>

#include "tests/support/temp_dir.h"

namespace sg {
namespace {

using ::testing::ElementsAre;

std::vector<std::uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

TEST(DurableFile, SyncsTheFileBeforeTheRenameAndTheFolderAfterIt) {
    sg::test::TempDir dir;
    FaultFileSystem fs(PosixFileSystem::Instance());
    // Steps count from 0, so -1 matches none of them and the wrapper only records.
    fs.FailAtStep(-1);
    durable::ReplaceFile(fs, dir.Path() / "a.json", Bytes("new"));
    // The new bytes are synced under a temporary name first, so the rename cannot put a file with
    // missing data in place of the old one. The last folder sync makes the rename itself last
    // through a power loss.
    EXPECT_THAT(fs.steps, ElementsAre("create a.json.tmp", "write a.json.tmp", "sync a.json.tmp",
                                      "close a.json.tmp", "syncdir", "rename a.json.tmp a.json", "syncdir"));
    EXPECT_EQ(sg::test::ReadBytes(dir.Path() / "a.json"), Bytes("new"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "a.json.tmp"));
}

TEST(DurableFile, ACrashAtAnyStepOfAReplaceLeavesTheOldOrTheNewFile) {
    // There is no upper bound because the loop finds the end itself: it moves the crash one step
    // later each time and stops at the first pass that completes. That pass must leave the new
    // contents.
    for (int step = 0;; ++step) {
        // A new folder for each pass, so a temporary file left by one crash cannot affect the
        // next.
        sg::test::TempDir dir;
        auto path = dir.Path() / "a.json";
        sg::test::WriteText(path, "old contents");
        FaultFileSystem fs(PosixFileSystem::Instance());
        fs.FailAtStep(step);
        try {
            durable::ReplaceFile(fs, path, Bytes("new contents"));
        } catch (const InjectedCrash&) {
        }
        auto text = sg::test::ReadBytes(path);
        EXPECT_TRUE(text == Bytes("old contents") || text == Bytes("new contents"))
            << "crash at step " << step;
        if (!fs.Crashed()) {
            EXPECT_EQ(text, Bytes("new contents"));
            break;
        }
    }
}

TEST(DurableFile, AFailingWriteLeavesHalfTheBytes) {
    sg::test::TempDir dir;
    FaultFileSystem fs(PosixFileSystem::Instance());
    // Step 0 creates the file and step 1 writes it. The failing write stores 4 of the 8 bytes
    // before it throws.
    fs.FailAtStep(1);
    EXPECT_THROW(durable::WriteFile(fs, dir.Path() / "f", Bytes("12345678")), InjectedCrash);
    EXPECT_EQ(sg::test::ReadBytes(dir.Path() / "f"), Bytes("1234"));
}

TEST(PosixFileSystem, ReadsWholeFilesUpToALimit) {
    sg::test::TempDir dir;
    auto& fs = PosixFileSystem::Instance();
    sg::test::WriteText(dir.Path() / "f", std::string(10000, 'x'));
    // The limit is inclusive: 10000 bytes pass a limit of 10000, while 9999 gives no value rather
    // than a shortened file.
    EXPECT_EQ(fs.ReadFile(dir.Path() / "f", 10000)->size(), 10000u);
    EXPECT_FALSE(fs.ReadFile(dir.Path() / "f", 9999).has_value());
    EXPECT_FALSE(fs.ReadFile(dir.Path() / "missing", 100).has_value());
    EXPECT_FALSE(fs.ReadFile(dir.Path(), 100).has_value()) << "a folder is not a file";
    // A missing file is an ordinary answer when reading, but a rename that cannot be done throws.
    EXPECT_THROW(fs.Rename(dir.Path() / "missing", dir.Path() / "g"), std::system_error);
}

// A save file or preference file replaced by a pipe must not hang the start of the game: a
// pipe is no file, and is refused without waiting for a writer.
TEST(PosixFileSystem, AFifoReadsAsNothingWithoutWaiting) {
    sg::test::TempDir dir;
    const auto fifo = dir.Path() / "DataMain.bin";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Runs on another thread so that the test can give up after five seconds instead of hanging
    // with the read.
    auto read =
        std::async(std::launch::async, [&] { return PosixFileSystem::Instance().ReadFile(fifo, 100); });
    if (read.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        // Unblock the reader so the test can end.
        int fd = ::open(fifo.c_str(), O_WRONLY);
        // Opening the write end lets a blocked reader go on, and closing it gives the reader end
        // of file. Without this the test would hang anyway, since a future from std::async waits
        // for its task when destroyed.
        if (fd >= 0) ::close(fd);
        read.wait();
        FAIL() << "reading a fifo waited for a writer";
    }
    EXPECT_FALSE(read.get().has_value());
}

TEST(DataFolder, ResolvesTheSwitchThenTheEnvironment) {
    // The switch wins, then SILKGROVE_DATA_DIR, and both are used as given. XDG_DATA_HOME gets the
    // game's folder added, and HOME gets .local/share and then that folder.
    struct Case {
        std::optional<std::filesystem::path> dataDir;
        std::map<std::string, std::string> env;
        std::string expected;
    };
    const Case cases[] = {
        {"/d", {{"SILKGROVE_DATA_DIR", "/s"}, {"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}, "/d"},
        {std::nullopt, {{"SILKGROVE_DATA_DIR", "/s"}, {"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}, "/s"},
        {std::nullopt, {{"SILKGROVE_DATA_DIR", ""}, {"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}, "/x/silkgrove"},
        {std::nullopt, {{"HOME", "/h"}}, "/h/.local/share/silkgrove"},
    };
    for (const Case& c : cases) {
        auto env = [&](const char* name) -> std::optional<std::string> {
            auto it = c.env.find(name);
            if (it == c.env.end()) return std::nullopt;
            return it->second;
        };
        EXPECT_EQ(DataFolder::Resolve(c.dataDir, env).Path(), c.expected);
    }
    // With no switch and no variable set there is nowhere to fall back to, so this is an error
    // rather than a guess.
    EXPECT_THROW(DataFolder::Resolve(std::nullopt, [](const char*) { return std::optional<std::string>(); }),
                 std::runtime_error);
}

TEST(DataFolder, AppendsLiteralsAndIsCreatedOnDemand) {
    sg::test::TempDir dir;
    DataFolder folder(dir.Path() / "a" / "b");
    // The name starts with a slash, and joining it with the path operator would drop the folder
    // and give /DataMain.bin. Appending it as text keeps it inside.
    EXPECT_EQ(folder.FilePath("/DataMain.bin"), dir.Path() / "a" / "b" / "DataMain.bin");
    // Neither a nor b exists yet, so both levels have to be made.
    folder.Ensure(PosixFileSystem::Instance());
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path()));
}

}  // namespace
}  // namespace sg
