// The built-in player on small trees built in code (the spider level of the spider's tests).
#include <gtest/gtest.h>

#include "game/autoplay/autoplayer.h"
#include "tests/game/spider/spider_fixture.h"

namespace sg::test {
namespace {

// Steps the level under the player until it has laid a web or `seconds` of game time have passed;
// the webs it laid.
int PlayUntilAWeb(SpiderLevel& level, Autoplayer& player, double seconds) {
    auto laid = [&] { return player.Records().empty() ? 0 : player.Records().back().websLaid; };
    for (int i = 0; i < static_cast<int>(seconds * 60) && laid() == 0; ++i) level.Step();
    return laid();
}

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
    EXPECT_GE(PlayUntilAWeb(level, player, 30), 1) << "no web laid in 30 s";
    EXPECT_FALSE(level.webs->WebList().empty());
}

// The player keeps what its aims' rays found while nothing they can hit moves. A ledge, a bough
// high above it and a flight path between them; a bar across the gap below the path catches every
// jump from the ledge, so there is no web to lay until the bar is moved away: then the same aims
// reach the bough.
TEST(AutoplayerAims, AreCastAgainWhenThePartsTheyCanHitHaveMoved) {
    sg::GameObject* bar = nullptr;
    SpiderLevel level({.nLevel = 3, .shipped = false, .build = [&bar](SpiderLevel& l) {
                           l.Branch("Ledge", {0, 1, 0}, {2, 0.5f}, false);
                           l.Branch("Bough", {0, 10, 0}, {2, 0.5f}, false);
                           bar = l.Branch("Bar", {0, 3, 0}, {6, 0.5f}, false);
                       }});
    level.flightPath->points = {{-20, 5.5f, 0.285f}, {20, 5.5f, 0.285f}};
    level.Place({0, 1, 0});
    Autoplayer player;
    sg::Input::Of(level.engine).SetSource(&player);
    ASSERT_EQ(PlayUntilAWeb(level, player, 3), 0) << "a web was laid through the bar";
    bar->transform()->SetPosition({50, 3, 0});
    EXPECT_GE(PlayUntilAWeb(level, player, 5), 1) << "the aims still saw the bar where it was";
}

}  // namespace
}  // namespace sg::test
