// The probe ahead at the joystick's rim is a ray from 5 above the point ahead of the spider, at
// the spider's own depth, down over 10 units.
#include <gtest/gtest.h>

#include "spider_fixture.h"

namespace sg::test {
namespace {

// The spider stands at z = 2 over a part that reaches from far behind it to 4.7; the part ahead
// of it lies only between 5.75 and 6.25: a probe from z = 5 passes above it, one from
// the spider's z + 5 = 7 finds it, so the stick at the rim walks on instead of aiming.
TEST(RimProbe, StartsFiveAboveTheSpidersOwnDepth) {
    SpiderLevel l;
    sg::GameObject* home = l.Branch("home", {0, 0, 0}, {0.5f, 2}, false);
    // From z = -5.3 to 4.7, through the spider's depth (a trigger, so that it holds nothing back).
    home->GetComponent<sg::BoxCollider>()->size.z = 10;
    home->GetComponent<sg::BoxCollider>()->center.z = -0.3f;
    home->GetComponent<sg::BoxCollider>()->isTrigger = true;
    sg::GameObject* ahead = l.Branch("ahead", {0.6f, 0, 0}, {0.6f, 2}, false);
    ahead->GetComponent<sg::BoxCollider>()->center = {0, 0, 6};
    ahead->GetComponent<sg::BoxCollider>()->size.z = 0.5f;
    l.Place({0, 0, 2});
    l.Step(2);
    ASSERT_NEAR(l.spider->pl_Man->transform()->position().z, 2.0f, 1e-4f);
    l.aim()->WantSwipe({1, 0, 0});
    EXPECT_FALSE(l.aim()->isFastRun) << "the probe missed the part ahead: the spider aimed and ran";
    EXPECT_FALSE(l.jump()->IsJumping);
}

}  // namespace
}  // namespace sg::test
