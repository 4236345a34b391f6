// A jump that grazes a part's corner still sets the spider down on that part: on the shipped
// level 2, the ground runs along y = 1 and the bough along y = 7, both from x = -3.5 to 3.5 (their
// bark reaching 0.25 beyond, with caps on both free ends just past it).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/physics_world.h"
#include "game/spider/pl_check_jump.h"
#include "tests/support/game_scene.h"

namespace sg::test {
namespace {

constexpr float kBarkEnd = 3.75f;    // the bark's ends, either side of the tree's centre
constexpr float kBarkBelow = 6.75f;  // the bough's lower face

bool OverTree(ShippedLevel& l, Vector3 p) {
    const int tree = sg::PhysicsWorld::Of(l.engine).layers().GetMask({"Tree"});
    sg::RaycastHit hit;
    return sg::PhysicsWorld::Of(l.engine).Raycast({p.x, p.y, silkgrove::PL_CheckJump::kProbeStartZ}, {0, 0, -1},
                                                  hit, silkgrove::PL_CheckJump::kProbeLength, tree,
                                                  sg::QueryTriggerInteraction::Collide);
}

TEST(JumpLanding, AJumpGrazingAPartsEndLandsOnThePart) {
    struct Case {
        const char* what;
        float fromX;    // on the ground, y = 1
        float cornerX;  // where on the bough's lower face the aim should end
    };
    const Case cases[] = {
        {"right end, from the middle", 0.0f, kBarkEnd - 0.01f},
        {"left end, from the middle", 0.0f, -(kBarkEnd - 0.01f)},
        {"right end, from the far left", -3.0f, kBarkEnd - 0.03f},
        {"right end, nearly straight up", 3.2f, kBarkEnd - 0.02f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShippedLevel l(2);
        l.Step(5);
        l.Place({c.fromX, 1.0f, 0});
        l.Step(2);
        const Vector2 aim{c.cornerX - c.fromX, kBarkBelow - 1.0f};
        const float scale = 300.0f / std::sqrt(aim.x * aim.x + aim.y * aim.y);
        l.Swipe({aim.x * scale, aim.y * scale});
        ASSERT_TRUE(l.Jumping()) << "the swipe at the bough's corner did not jump";
        silkgrove::PL_CheckJump& jump = *l.spider->pl_CheckJump;
        // The strand still ends where the aim hit, on the bough's lower face by its end.
        EXPECT_NEAR(jump.WebDestination.y, kBarkBelow, 0.02f);
        EXPECT_NEAR(std::fabs(jump.WebDestination.x), std::fabs(c.cornerX), 0.05f);
        const Vector3 to = jump.JumpDestination;
        EXPECT_LT(std::fabs(to.x), kBarkEnd) << "lands past the bough's end, at x " << to.x;
        EXPECT_GT(to.y, kBarkBelow) << "lands short of the bough";
        EXPECT_TRUE(OverTree(l, to)) << "lands where no aim starts, at (" << to.x << ", " << to.y << ")";
        ASSERT_TRUE(l.StepUntil([&] { return !l.Jumping(); }, 600));
        l.Step(30);
        const Vector3 at = l.SpiderAt();
        EXPECT_TRUE(OverTree(l, at)) << "stands off the tree at (" << at.x << ", " << at.y << ")";
        EXPECT_LE(std::fabs(at.x), kBarkEnd) << "stands beyond the bough's cap";
    }
}

}  // namespace
}  // namespace sg::test
