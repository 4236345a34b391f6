// The player's skills: their names, its own dice, and a clumsy run that is the same for the
// same seed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/scene_loader.h"
#include "engine/di/container.h"
#include "game/autoplay/skill.h"
#include "tests/app/game/game_run.h"
#include "tests/support/temp_dir.h"

namespace sg::test {
namespace {

using silkgrove::Skill;
using silkgrove::SkillDice;

TEST(SkillNames, TheThreeSkillsAreKnownAndAnyOtherNameIsRefused) {
    struct Case {
        const char* name;
        bool known;
    };
    for (const Case c :
         {Case{"perfect", true}, Case{"good", true}, Case{"casual", true}, Case{"Casual", false},
          Case{"", false}, Case{"clumsy", false}, Case{"good ", false}}) {
        const auto s = Skill::Named(c.name);
        EXPECT_EQ(s.has_value(), c.known) << '"' << c.name << '"';
        if (s) {
            EXPECT_EQ(std::string(s->Name()), c.name);
        }
    }
    // A perfect player makes no slip at all; the clumsier the player, the larger each slip.
    const Skill perfect = *Skill::Named("perfect"), good = *Skill::Named("good"),
                casual = *Skill::Named("casual");
    EXPECT_TRUE(perfect.Perfect());
    EXPECT_EQ(perfect.reactionMax + perfect.aimError + perfect.drift + perfect.missedSwipeChance +
                  perfect.lateSwipeChance + perfect.wrongTapChance,
              0.0f);
    EXPECT_LT(good.reactionMax, casual.reactionMax);
    EXPECT_LT(good.aimError, casual.aimError);
    EXPECT_LT(good.drift, casual.drift);
    EXPECT_LT(good.missedSwipeChance, casual.missedSwipeChance);
}

TEST(SkillDiceDraws, TheSameSeedDrawsTheSameWithinTheirBounds) {
    SkillDice a(3), b(3), c(4);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        const float x = a.Between(-2.5f, 7.0f);
        EXPECT_EQ(x, b.Between(-2.5f, 7.0f));
        EXPECT_GE(x, -2.5f);
        EXPECT_LE(x, 7.0f);
        differs |= x != c.Between(-2.5f, 7.0f);
        const sg::Vector2 v = a.Turn({0, 2}, 10);
        b.Turn({0, 2}, 10);
        c.Turn({0, 2}, 10);
        EXPECT_NEAR(v.magnitude(), 2.0f, 1e-5f);
        EXPECT_GE(v.y, 2.0f * 0.98480f - 1e-5f);  // cos 10 degrees
    }
    EXPECT_TRUE(differs);
    SkillDice never(5);
    for (int i = 0; i < 100; ++i) EXPECT_FALSE(never.Chance(0));
}

// Level 3 played by a casual player on seed 11, twice, and by a perfect one: the casual runs
// are the same game, and not the perfect player's game.
TEST(ClumsyRuns, TheSameSeedPlaysTheSameGame) {
    auto play = [](const char* skill) {
        sg::test::TempDir dir;
        GameRun run(dir.Path(), 3, 11);
        run.player.SetSkill(*Skill::Named(skill), 11);
        run.PlayUntilWon(600);
        return run.events;
    };
    const std::vector<std::string> casual = play("casual");
    ASSERT_FALSE(casual.empty());
    EXPECT_EQ(play("casual"), casual);
    EXPECT_NE(play("perfect"), casual);
}

}  // namespace
}  // namespace sg::test
