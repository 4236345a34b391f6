// The watch for a stuck game, alone and on a small level whose spider cannot act.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/autoplay/autoplayer.h"
#include "game/autoplay/soft_lock.h"
#include "tests/game/spider/spider_fixture.h"

namespace sg::test {
namespace {

using silkgrove::SoftLockWatch;

// Looks every half second from t = 0 with the spider at (1, 2); `at` (a time) gets `change`.
struct Case {
    const char* what;
    double at;
    void (*change)(SoftLockWatch::Look&);
    bool stuck;  // at t = 20.5
};

TEST(SoftLockWatchLooks, TwentySecondsWithoutAnEffectAreAStuckGame) {
    const Case cases[] = {
        {"nothing happens", -1, [](SoftLockWatch::Look&) {}, true},
        {"a step short of a move", 10, [](SoftLockWatch::Look& l) { l.body.x += 0.2f; }, true},
        {"a move over the tree", 10, [](SoftLockWatch::Look& l) { l.body.x += 0.3f; }, false},
        {"a run into the air", 10,
         [](SoftLockWatch::Look& l) {
             l.body.x += 5;
             l.overTree = false;
         },
         true},
        {"a jump", 10, [](SoftLockWatch::Look& l) { l.jumped = true; }, false},
        {"a part grown", 10, [](SoftLockWatch::Look& l) { l.grew = true; }, false},
        {"waiting with nothing to do", 10, [](SoftLockWatch::Look& l) { l.waiting = true; }, false},
        {"a jump too early to matter", 0.5, [](SoftLockWatch::Look& l) { l.jumped = true; }, true},
    };
    for (const Case& c : cases) {
        SoftLockWatch watch;
        watch.Reset(0, {1, 2});
        bool stuck = false;
        double stuckAt = -1;
        sg::Vector2 body{1, 2};
        bool overTree = true;
        for (double t = 0.5; t <= 20.51; t += 0.5) {
            SoftLockWatch::Look look;
            look.now = t;
            look.body = body;
            look.overTree = overTree;
            if (std::abs(t - c.at) < 1e-9) {
                c.change(look);
                body = look.body;  // where the spider went, it stays
                overTree = look.overTree;
            }
            if (watch.Stuck(look) && !stuck) {
                stuck = true;
                stuckAt = t;
            }
        }
        EXPECT_EQ(stuck, c.stuck) << c.what;
        if (stuck) {
            EXPECT_GE(stuckAt, 20.0) << c.what;
        }
    }
}

// A trunk and a flight path no web guards; once play has begun the level takes the spider's
// steering away for good (as a tutorial that never gives it back would). The player keeps
// trying to lay a web, and after 20 s reports where the spider stood and why it could not act.
TEST(AutoplayerSoftLock, ReportsWhereTheSpiderStoodAndWhy) {
    SpiderLevel level({.nLevel = 3, .shipped = false, .build = [](SpiderLevel& l) {
                           l.Branch("Trunk", {0, 6, 0}, {0.5f, 12});
                           l.Branch("Bough", {3, 9, 0}, {5, 0.5f}, false);
                       }});
    level.flightPath->points = {{-20, 4, 0.285f}, {20, 4, 0.285f}};
    level.Place({0, 2, 0});
    silkgrove::Autoplayer player;
    std::vector<std::string> events;
    player.SetEventSink([&events](const std::string& line) { events.push_back(line); });
    sg::Input::Of(level.engine).SetSource(&player);
    for (int i = 0; i < 60 && level.gameManager->statusGame != GameManager::StatusGame::Game; ++i)
        level.Step();
    ASSERT_EQ(level.gameManager->statusGame, GameManager::StatusGame::Game);
    level.spider->pl_Control->SetEnabled(false);
    for (int i = 0; i < 60 * 19; ++i) level.Step();
    EXPECT_TRUE(player.SoftLocks().empty()) << "reported before 20 s";
    for (int i = 0; i < 60 * 2 && player.SoftLocks().empty(); ++i) level.Step();
    ASSERT_EQ(player.SoftLocks().size(), 1u);
    const silkgrove::SoftLock& lock = player.SoftLocks()[0];
    EXPECT_NEAR(lock.body.x, 0, 0.1f);
    EXPECT_NEAR(lock.body.y, 2, 0.1f);
    EXPECT_EQ(lock.where, "on Trunk");
    EXPECT_NE(lock.why.find("steering is off"), std::string::npos) << lock.why;
    EXPECT_NE(lock.why.find("laying a web"), std::string::npos) << lock.why;
    EXPECT_NE(std::find(events.begin(), events.end(), lock.Line()), events.end());
}

}  // namespace
}  // namespace sg::test
