// The sound of a run written as it is made: the file grows block by block, its header counts what
// was written once it is closed, and a name that is no file is refused without waiting on it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <stdexcept>

#include "engine/io/wav_stream.h"
#include "tests/support/temp_dir.h"

namespace {

std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24;
}
std::int16_t S16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::int16_t>(b[at] | b[at + 1] << 8);
}

TEST(WavStream, BlocksAppendedAsTheyComeAndTheHeaderCountsThemAtTheEnd) {
    sg::test::TempDir dir;
    const auto path = dir.Path() / "run.wav";
    sg::WavStream wav(path, 22050);
    const float first[] = {0.5f, -0.5f, 1.5f, -2.0f};
    const float second[] = {0.25f, 0.0f};
    wav.Append(first);
    // Written already, before the end: a long run keeps only a block in memory.
    EXPECT_EQ(std::filesystem::file_size(path), 44u + 8u);
    wav.Append(second);
    wav.Close();
    const auto bytes = sg::test::ReadBytes(path);
    ASSERT_EQ(bytes.size(), 44u + 12u);
    EXPECT_EQ(std::memcmp(bytes.data(), "RIFF", 4), 0);
    EXPECT_EQ(U32(bytes, 4), 36u + 12u);
    EXPECT_EQ(U32(bytes, 24), 22050u);
    EXPECT_EQ(U32(bytes, 40), 12u);
    const std::int16_t expected[] = {16383, -16383, 32767, -32767, 8191, 0};  // clipped beyond 1
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(S16(bytes, 44 + i * 2), expected[i]) << i;
}

TEST(WavStream, ANameThatIsNoFileIsRefusedAtOnce) {
    sg::test::TempDir dir;
    const auto pipe = dir.Path() / "pipe.wav";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::filesystem::create_directory(dir.Path() / "folder.wav");
    const std::pair<std::filesystem::path, const char*> cases[] = {
        {pipe, "is a pipe"}, {dir.Path() / "folder.wav", "is a folder"}, {"/dev/null", "is a device"}};
    for (const auto& [path, message] : cases) {
        try {
            sg::WavStream wav(path, 44100);
            ADD_FAILURE() << path << " was opened";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
