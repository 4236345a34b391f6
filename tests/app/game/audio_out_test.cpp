// A headless run writes the mix of its sound to a WAV file: the tune is there, --mute silences it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "tests/support/command.h"
#include "tests/support/temp_dir.h"

namespace {

using sg::test::Quote;

// The largest absolute sample of a 16-bit PCM WAV file, as a share of full scale; -1 if unreadable.
double Peak(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    if (bytes.size() < 44 || std::string(bytes.data(), 4) != "RIFF") return -1;
    int peak = 0;
    for (std::size_t i = 44; i + 1 < bytes.size(); i += 2) {
        const auto v = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                                 (static_cast<std::uint8_t>(bytes[i + 1]) << 8));
        peak = std::max(peak, std::abs(static_cast<int>(v)));
    }
    return peak / 32767.0;
}

TEST(AudioOut, AHeadlessRunWritesItsSoundAndMuteSilencesIt) {
    sg::test::TempDir dir;
    const std::string data = (dir.Path() / "data").string();
    const std::string loud = (dir.Path() / "loud.wav").string();
    const std::string quiet = (dir.Path() / "quiet.wav").string();
    auto run = [&](const std::string& extra) {
        return sg::test::RunCommand(Quote(SG_GAME) + " --headless --scene sandbox --frames 120 --data-dir " +
                                    Quote(data) + " " + extra);
    };
    auto r = run("--audio-out " + Quote(loud));
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("wrote the sound of the run to"), std::string::npos) << r.out;
    EXPECT_GT(Peak(loud), 0.01) << "the tune plays";
    r = run("--mute --audio-out " + Quote(quiet));
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(Peak(quiet), 0.0);
}

}  // namespace
