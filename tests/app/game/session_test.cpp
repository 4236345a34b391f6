// A session of the game outlives the options it was made from: in the browser, main() returns
// (and its options go) while the page goes on stepping the session. What the caller does to its
// options afterwards must not reach the run.
#include "app/game/session.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "game/setup/register_game.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(Session, RunsOnItsOwnOptionsAfterTheCallersAreGone) {
    silkgrove::RegisterGame();
    sg::test::TempDir dir;
    auto options = std::make_unique<silkgrove::Options>();
    options->headless = true;
    options->frames = 40;
    options->mute = true;
    options->dataDir = (dir.Path() / "data").string();
    silkgrove::Session session(*options, nullptr);
    // The caller's options change (a sound file asked for, another frame budget), then go.
    const std::string wav = (dir.Path() / "sound.wav").string();
    options->audioOut = wav;
    options->frames = 5;
    options.reset();

    int steps = 0;
    while (session.Step()) ++steps;
    std::ostringstream out;
    std::streambuf* old = std::cout.rdbuf(out.rdbuf());
    session.Finish();
    std::cout.rdbuf(old);
    EXPECT_EQ(steps, 40);
    EXPECT_NE(out.str().find("ran 40 frames"), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("wrote the sound of the run"), std::string::npos) << out.str();
    EXPECT_FALSE(std::filesystem::exists(wav));
}

}  // namespace
