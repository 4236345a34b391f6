// The built-in player on small trees built in code (the spider level of the spider's tests).
#include <gtest/gtest.h>

#include "game/autoplay/autoplayer.h"
#include "tests/game/spider/spider_fixture.h"

namespace silkgrove_test {
namespace {

// A trunk with a bough at its foot and one halfway up, a short stub on the trunk's top (as a
// flower grows there), and one flight path across the lower gap; the spider stands where the stub
// meets the trunk. From the stub every jump ends on the upper bough, above the path: the web
// must be laid from further down the trunk.
TEST(AutoplayerAtAJoint, WalksOntoTheLongerPartToLayAWebItsOwnPartCannotReach) {
    SpiderLevel level({.nLevel = 3, .shipped = false, .build = [](SpiderLevel& l) {
                           l.Branch("Stub", {0, 12.7f, 0}, {0.3f, 1.9f}, false);
                           l.Branch("Trunk", {0, 6, 0}, {0.5f, 12.5f});
                           // Rails would bar the trunk where the boughs meet it.
                           l.Branch("Foot", {1.75f, 1, 0}, {3.5f, 0.5f}, false);
                           l.Branch("Middle", {1.75f, 6, 0}, {3.5f, 0.5f}, false);
                       }});
    level.flightPath->points = {{-20, 3.5f, 0.285f}, {20, 3.5f, 0.285f}};
    level.Place({0.12f, 11.83f, 0});
    Autoplayer player;
    sg::Input::Of(level.engine).SetSource(&player);
    for (int i = 0; i < 60 * 30 && (player.Records().empty() || player.Records().back().websLaid == 0); ++i)
        level.Step();
    ASSERT_FALSE(player.Records().empty()) << "the level never started";
    EXPECT_GE(player.Records().back().websLaid, 1) << "no web laid in 30 s";
    ASSERT_FALSE(level.webs->WebList().empty());
}

}  // namespace
}  // namespace silkgrove_test
