#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/registry.h"
#include "engine/graphics/virtual_camera.h"
#include "foundation/elements/abstract_element.h"
#include "spider_fixture.h"

namespace sg::test {
namespace {

// Every web element handed out and still in the world.
std::vector<sg::GameObject*> LaidWebs(SpiderWebManager* webs) {
    std::vector<sg::GameObject*> out;
    for (const auto& e : webs->WebList())
        if (e) out.push_back(e->gameObject());
    return out;
}

// Aims from the spider's branch (2 wide, around the origin) toward a wall (0.4 thick, so the
// landing 0.15 past its face lies on it) whose near face lies `distance` to the right, on `layer`.
struct AimCase {
    const char* name;
    float distance;
    int layer;
    bool hits;
};

class AimReach : public ::testing::TestWithParam<AimCase> {};

TEST_P(AimReach, CastsUpTo15UnitsAgainstTheTreeLayerOnly) {
    const AimCase& c = GetParam();
    SpiderLevel l;
    l.Branch("home", {0, 0, 0}, {2, 2});
    sg::GameObject* wall = l.Branch("wall", {c.distance + 0.2f, 0, 0}, {0.4f, 4}, false);
    wall->layer = c.layer;
    l.Step();

    l.aim()->FingerSwipe({3, 0, 0});
    EXPECT_EQ(l.aim()->IsReadyForJump, c.hits);
    // The arrow shows the last aim's success from the next frame on.
    l.Step();
    EXPECT_EQ(l.spider->pl_Arrow->transform()->GetChild(0)->gameObject()->activeSelf(), c.hits);
    EXPECT_EQ(l.jump()->IsJumping, c.hits);
    if (c.hits) {
        EXPECT_NEAR(l.aim()->WebLength, c.distance, 1e-3f);
        EXPECT_NEAR(l.aim()->WebDestination.x, c.distance, 1e-3f);
        EXPECT_EQ(l.aim()->WebStartPos, (Vector3{0, 0, PL_CheckJump::kAimPlaneZ}));
        EXPECT_NEAR(l.aim()->JumpDestination.x, c.distance + 0.15f, 1e-3f);
        EXPECT_NEAR(l.aim()->JumpDestination.z, 0.0f, 1e-6f);  // the plane of the aiming component
        EXPECT_NEAR(l.aim()->_rotationToEndPoint.eulerAngles().y, 90.0f, 1e-2f);
        ASSERT_EQ(LaidWebs(l.webs).size(), 1u);
    } else {
        EXPECT_EQ(l.aim()->JumpDestination, Vector3{});
        EXPECT_TRUE(LaidWebs(l.webs).empty());
        // No finger on the screen: the miss starts a fast run along the aim.
        EXPECT_TRUE(l.aim()->isFastRun);
        EXPECT_EQ(l.aim()->fastRun_diretion, (Vector3{1, 0, 0}));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AimReach,
                         ::testing::Values(AimCase{"near", 3, SpiderLevel::kTree, true},
                                           AimCase{"ten", 10, SpiderLevel::kTree, true},
                                           AimCase{"atTheLimit", 14.95f, SpiderLevel::kTree, true},
                                           AimCase{"beyond", 15.01f, SpiderLevel::kTree, false},
                                           AimCase{"notTree", 5, 0, false},
                                           AimCase{"aWeb", 5, SpiderLevel::kWeb, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A landing 0.15 past the hit that would leave the part it hit (through a thin wall, or past a
// part's end when the aim grazes its corner) is set down on that part instead, in the part's own
// frame (here a branch turned by 30 degrees, away from the origin); the strand still ends on the
// hit.
TEST(Jump, ALandingPastThePartItHitIsKeptOnIt) {
    {
        SCOPED_TRACE("a wall thinner than the overshoot");
        SpiderLevel l;
        l.Branch("home", {0, 0, 0}, {2, 2});
        l.Branch("wall", {3.05f, 0, 0}, {0.1f, 4}, false);  // from x = 3 to 3.1
        l.Step();
        l.aim()->FingerSwipe({3, 0, 0});
        ASSERT_TRUE(l.aim()->IsReadyForJump);
        EXPECT_NEAR(l.aim()->WebDestination.x, 3.0f, 1e-3f);
        EXPECT_GE(l.aim()->JumpDestination.x, 3.0f - 1e-4f);
        EXPECT_LE(l.aim()->JumpDestination.x, 3.1f + 1e-4f);
    }
    {
        SCOPED_TRACE("the corner of a turned branch");
        SpiderLevel l;
        l.Branch("home", {2, 0, 0}, {2, 2});
        sg::GameObject* branch = l.Branch("turned", {3, 4, 0}, {4, 0.5f});
        branch->transform()->SetRotation(sg::Quaternion::Euler(0, 0, 30));
        l.Place({2, 0, 0});
        l.Step();
        // Its lower side's right end, just short of the corner.
        const Vector3 corner = branch->transform()->TransformPoint({1.98f, -0.25f, 0});
        const Vector3 from{2, 0, 0};
        l.aim()->FingerSwipe({corner.x - from.x, corner.y - from.y, 0});
        ASSERT_TRUE(l.aim()->IsReadyForJump);
        EXPECT_NEAR(Vector3::Distance({l.aim()->WebDestination.x, l.aim()->WebDestination.y, 0}, corner), 0.0f,
                    0.02f);
        const Vector3 local = branch->transform()->InverseTransformPoint(l.aim()->JumpDestination);
        EXPECT_LE(local.x, 2.0f - 0.09f) << "lands past the branch's end";
        EXPECT_GE(local.y, -0.25f) << "lands short of the branch";
        EXPECT_NEAR(l.aim()->JumpDestination.z, 0.0f, 1e-6f);
    }
}

// The swipe trace: a flick upward lifts the finger, the swipe service reports it, the aim finds
// the branch above, the spider jumps at 5 units per second and lays a web that grows at the same
// speed; landing zeroes the steering.
TEST(Jump, ASwipeJumpsToTheBranchAboveAlongAGrowingWeb) {
    SpiderLevel l;
    l.Branch("home", {0, 0, 0}, {10, 2});
    l.Branch("above", {0, 10.5f, 0}, {10, 1});  // its lower face at y = 10
    l.Step(30);
    sg::LogCapture log;

    // 250 pixels in four frames: a swipe, and short of the joystick's rim.
    l.Swipe({0, 250});
    ASSERT_TRUE(l.jump()->IsJumping);
    EXPECT_NEAR(l.aim()->WebLength, 10.0f, 0.05f);
    EXPECT_EQ(l.animator->TriggerCount("isJump"), 1);
    // The jump zeroed the steering; the stick's last direction (the release came during the jump
    // and was ignored) is approached again from zero.
    EXPECT_LT(l.control()->nowDir.magnitude(), 0.2f);
    EXPECT_EQ(l.control()->NeedDir(), (Vector2{0, 1}));
    const std::vector<sg::GameObject*> laid = LaidWebs(l.webs);
    ASSERT_EQ(laid.size(), 1u);
    sg::GameObject* web = laid[0];
    EXPECT_EQ(web->GetComponent<Foundation::AbstractElement>()->typeElement,
              ConfigElement::TypeElement::StandartWeb);
    EXPECT_NEAR(web->transform()->forward().y, 1.0f, 1e-4f);
    // The web begins 0.15 ahead of the aiming ray's start, along the body's heading (+Y).
    EXPECT_NEAR(web->transform()->position().y - l.aim()->WebStartPos.y, 0.15f, 1e-3f);
    bool logged = false;
    for (const auto& line : log.lines)
        if (line.text.find("Web laid: StandartWeb, length 9.8") == 0) logged = true;
    EXPECT_TRUE(logged);

    // The strand grows to 9.85 in 1.97 s; the spider travels about 10.15 in about 2 s.
    const Vector3 from = l.position();
    const Vector3 to = l.aim()->JumpDestination;
    const float travel = Vector3::Distance(from, to);
    int frames = 0;
    while (l.jump()->IsJumping && frames < 600) {
        l.Step();
        ++frames;
        if (frames == 118) {
            EXPECT_NEAR(web->transform()->localScale().z, 5.0f * 118 / 60, 0.1f);
        }
    }
    EXPECT_NEAR(frames / 60.0f, travel / 5.0f, 0.05f);
    EXPECT_NEAR(web->transform()->localScale().z, l.aim()->WebLength - 0.15f, 1e-3f);
    EXPECT_NEAR(l.position().y, to.y, 0.05f);
    // Landing zeroes the steering again; it had settled on the old target during the jump, so
    // the spider stands.
    EXPECT_TRUE(l.control()->isDirZero);
    EXPECT_FALSE(l.control()->IsChangeDir());
    // The body crossed the new branch's rail on its way in and stands where it landed.
    EXPECT_FALSE(l.spider->pl_Mesh->rigidBody->isKinematic);
    l.Step(30);
    EXPECT_NEAR(l.position().y, to.y, 1e-3f);
    EXPECT_TRUE(l.aim()->IsReadyForJump);  // the arrow stays up until an aim misses
}

TEST(Jump, ASwipeOffTheTreeDoesNothing) {
    SpiderLevel l;
    l.Branch("far", {20, 0, 0}, {2, 2});
    l.Branch("above", {0, 4, 0}, {10, 1});
    l.Step(2);
    l.aim()->JumpDestination = {1, 2, 3};
    l.Swipe({0, 250});
    EXPECT_FALSE(l.jump()->IsJumping);
    EXPECT_FALSE(l.aim()->isFastRun);
    EXPECT_EQ(l.aim()->JumpDestination, (Vector3{1, 2, 3}));
    EXPECT_TRUE(LaidWebs(l.webs).empty());
}

// A swipe that misses comes after the finger is up, so it runs fast until the next touch; a miss
// from the joystick's rim comes with the finger down and never does.
TEST(Jump, AMissedSwipeRunsFastUntilTheNextTouch) {
    SpiderLevel l;
    l.Branch("home", {0, 0, 0}, {30, 2});
    l.Step(30);
    l.Swipe({250, 0});
    ASSERT_TRUE(l.aim()->isFastRun);
    EXPECT_FALSE(l.aim()->IsReadyForJump);
    const float x0 = l.position().x;
    l.Step(30);
    EXPECT_NEAR(l.position().x - x0, 2.5f * 1.5f * 0.5f, 0.2f);
    l.pointer.Press(SpiderLevel::kCentre);
    l.Step();
    EXPECT_FALSE(l.aim()->isFastRun);
    l.Lift();

    // At the branch's end, the stick pushed to the rim aims, misses, and no fast run starts.
    l.Place({14.9f, 0, 0});
    l.Step();
    l.Stick({1.2f, 0.1f}, 1);
    EXPECT_EQ(l.aim()->JumpDestination, Vector3{});
    EXPECT_FALSE(l.aim()->isFastRun);
}

// At the rim at a branch's end, the joystick jumps along the stick's direction, and the jump
// lays the same web a swipe would.
TEST(Jump, TheJoystickAtTheRimJumpsAtABranchsEnd) {
    SpiderLevel l;
    l.Branch("home", {0, 0, 0}, {4, 1});     // ends at x = 2
    l.Branch("next", {6.5f, 0, 0}, {1, 4});  // its near face at x = 6
    l.Place({1.8f, 0, 0});
    l.Step(30);
    // Pushed straight out, the stick repeats its direction at the rim and is ignored there; the
    // finger's wobble at the rim is a new direction, and the spider jumps.
    l.Stick({1.2f, 0});
    EXPECT_FALSE(l.jump()->IsJumping);
    l.pointer.Hold({SpiderLevel::kCentre.x + 1.2f * SpiderLevel::kRadius, SpiderLevel::kCentre.y + 8});
    l.RunUntilPointerIdle();
    EXPECT_TRUE(l.jump()->IsJumping);
    EXPECT_NEAR(l.aim()->WebLength, 6.0f - 1.8f, 0.1f);
    EXPECT_EQ(LaidWebs(l.webs).size(), 1u);
    // The jump started inside the joystick handler, which still set the target afterwards.
    EXPECT_TRUE(l.control()->IsChangeDir());
    EXPECT_NEAR(l.control()->NeedDir().x, 1.0f, 1e-3f);
}

// A tutorial scene aims horizontally whatever the swipe's vertical part.
class TutorialMarker : public Foundation::AbstractBehaviour {};

TEST(Jump, InATutorialSceneADiagonalSwipeAimsAlongItsXSign) {
    sg::ComponentRegistry::Register<TutorialMarker>("TutorialManager2");
    SpiderLevel l;
    l.scene.CreateGameObject("tutorial")->AddComponent<TutorialMarker>();
    l.Branch("home", {0, 0, 0}, {2, 2});
    l.Branch("left", {-5.05f, 0, 0}, {0.1f, 4}, false);
    l.spider->gameObject()->SetActive(false);
    l.spider->gameObject()->SetActive(true);
    l.Step();
    ASSERT_TRUE(l.aim()->IsTutorial());
    l.aim()->FingerSwipe({-1, 3, 0});
    EXPECT_TRUE(l.aim()->IsReadyForJump);
    EXPECT_NEAR(l.aim()->WebLength, 5.0f, 1e-3f);
    EXPECT_NEAR(l.aim()->WebDestination.y, 0.0f, 1e-4f);
}

// Two aims that hit in a row start a second jump during the first: two webs, and the first move's
// end clears IsJumping while the second still runs. The second aims up at a branch farther away,
// so that it ends well after the first: there the spider stands at the second destination and
// both strands have their full lengths.
TEST(Jump, ASecondAimDuringAJumpStartsASecondJump) {
    SpiderLevel l;
    l.Branch("home", {0, 0, 0}, {2, 2});
    l.Branch("right", {4.05f, 0, 0}, {0.1f, 4}, false);
    l.Branch("up", {0, 6.05f, 0}, {4, 0.1f}, false);
    l.Step();
    l.aim()->FingerSwipe({1, 0, 0});
    const float length1 = l.aim()->WebLength;
    const Vector3 from1 = l.position(), to1 = l.aim()->JumpDestination;
    l.Step(10);
    const std::vector<sg::GameObject*> first = LaidWebs(l.webs);
    ASSERT_EQ(first.size(), 1u);
    l.aim()->FingerSwipe({0, 1, 0});
    EXPECT_EQ(LaidWebs(l.webs).size(), 2u);
    EXPECT_TRUE(l.jump()->IsJumping);
    const float length2 = l.aim()->WebLength;
    const Vector3 from2 = l.position(), to2 = l.aim()->JumpDestination;
    ASSERT_GT(to2.y, 5.0f) << "the second aims at the upper branch";
    sg::GameObject* second = nullptr;
    for (sg::GameObject* w : LaidWebs(l.webs))
        if (w != first[0]) second = w;
    ASSERT_NE(second, nullptr);

    // the first move ends when its own time is up; the second goes on
    int frames = 10;
    while (l.jump()->IsJumping && frames < 300) l.Step(), ++frames;
    EXPECT_NEAR(frames / 60.0f, Vector3::Distance(from1, to1) / 5.0f, 0.05f);
    EXPECT_NEAR(first[0]->transform()->localScale().z, length1 - 0.15f, 1e-3f) << "the first strand has grown";
    EXPECT_LT(second->transform()->localScale().z, length2 - 0.15f - 1.0f) << "the second strand still grows";
    EXPECT_TRUE(l.control()->isDirZero);
    const float y = l.position().y;
    l.Step(6);
    EXPECT_GT(l.position().y, y + 0.3f) << "still on its way up";

    // the second ends its own time after it began, at its own destination
    const int secondEnds = 10 + static_cast<int>(std::ceil(Vector3::Distance(from2, to2) / 5.0f * 60.0f));
    l.Step(secondEnds - frames - 6 + 3);
    EXPECT_FALSE(l.jump()->IsJumping);
    EXPECT_NEAR(first[0]->transform()->localScale().z, length1 - 0.15f, 1e-3f);
    EXPECT_NEAR(second->transform()->localScale().z, length2 - 0.15f, 1e-3f);
    EXPECT_NEAR(l.position().x, to2.x, 0.05f);
    EXPECT_NEAR(l.position().y, to2.y, 0.05f);
    l.Step(30);
    EXPECT_NEAR(l.position().y, to2.y, 0.05f) << "and stays there";
    EXPECT_EQ(LaidWebs(l.webs).size(), 2u) << "both webs stay";
}

}  // namespace
}  // namespace sg::test

namespace sg::test {
namespace {

// The shipped spider and web templates play the swipe trace: the web handed out is a copy of the
// web template of the spider's kind, on the layer "Web", growing along its +z; the look's legs
// swing only while the spider walks.
TEST(ShippedSpider, JumpsAlongAShippedWebAndItsLegsSwingOnlyWhileWalking) {
    SpiderLevel l({3, true, nullptr});
    l.Branch("home", {0, 0, 0}, {10, 2});
    l.Branch("above", {0, 6.5f, 0}, {10, 1});
    l.Step(30);
    sg::Transform* leg = l.man->transform()->Find("Look/LegR1");
    ASSERT_NE(leg, nullptr);
    const sg::Quaternion rest = leg->localRotation();
    l.Step(20);
    EXPECT_EQ(leg->localRotation(), rest);

    l.Stick({0.5f, 0});
    l.Step(20);
    EXPECT_TRUE(l.animator->GetBool("isMoving"));
    EXPECT_NE(leg->localRotation(), rest);
    l.Lift();
    l.Step(30);

    l.data()->UpgradeWeb();
    l.Swipe({0, 250});
    ASSERT_TRUE(l.jump()->IsJumping);
    ASSERT_EQ(l.webs->WebList().size(), 1u);
    sg::GameObject* web = l.webs->WebList()[0]->gameObject();
    EXPECT_EQ(web->name, "DoubleWeb");
    EXPECT_EQ(web->layer, SpiderLevel::kWeb);
    EXPECT_NE(web->GetComponent<StandartWeb>(), nullptr);
    l.Step(150);
    EXPECT_FALSE(l.jump()->IsJumping);
    EXPECT_NEAR(web->transform()->localScale().z, l.aim()->WebLength - 0.15f, 1e-3f);
    EXPECT_GT(l.position().y, 6.0f);
    // The virtual camera follows the body.
    auto* camera = l.spider->gameObject()->GetComponentInChildren<sg::VirtualCamera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->Follow.get(), l.body->transform());
}

}  // namespace
}  // namespace sg::test

namespace sg::test {
namespace {

// The shipped spider on the shipped branches, with the tree set 0.3 behind the spider's plane
// (the branches then reach through the aiming plane and stay clear of the body): it stands on a
// branch, aims at the one above and jumps to it.
TEST(ShippedSpider, JumpsBetweenShippedBranchesSetBehindItsPlane) {
    SpiderLevel l({3, true, nullptr});
    sg::GameObject* low = l.engine.Instantiate(*l.templates->Get("tree_branch_grown"), nullptr, &l.scene);
    sg::GameObject* high = l.engine.Instantiate(*l.templates->Get("tree_branch_grown"), nullptr, &l.scene);
    low->transform()->SetPosition({-2, 0, 0.3f});
    high->transform()->SetPosition({-2, 3, 0.3f});
    l.Place({0, 0, 0});
    l.Step(30);
    EXPECT_NEAR(l.position().y, 0.0f, 1e-3f);  // nothing of the branch touches the body

    l.Swipe({0, 250});
    ASSERT_TRUE(l.jump()->IsJumping);
    EXPECT_NEAR(l.aim()->WebDestination.y, 3 - 0.15f, 0.01f);
    l.Step(60);
    EXPECT_FALSE(l.jump()->IsJumping);
    EXPECT_NEAR(l.position().y, l.aim()->WebDestination.y + 0.15f, 1e-3f);
}

}  // namespace
}  // namespace sg::test
