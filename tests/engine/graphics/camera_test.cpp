/*
 * Projects points, casts rays and reads renderer visibility through a real engine on a 1080 by
 * 1920 screen, checking the camera against positions worked out by hand. The tests build on a
 * fixture holding an engine, a scene and a tagged camera; a second fixture adds a followed player
 * and a rig that places that camera. Objects are moved first and the engine is then ticked,
 * because visibility events and rig placement are read as the outcome of a frame. Timing checks
 * therefore count ticks of 1/60 second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/graphics_system.h"
#include "engine/graphics/mesh_filter.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/primitives.h"
#include "engine/graphics/virtual_camera.h"
#include "engine/graphics/visibility_handler.h"

using namespace sg;

namespace {

// The camera keeps its default pose and lens, so the tests rely on it sitting at the origin,
// looking along +z with a 60° vertical view.
class CameraTest : public ::testing::Test {
protected:
    CameraTest() : scene(engine.CreateScene("test")) {
        // The pixel numbers in the tests follow from this size: the centre is (540, 960), and the
        // view is 1080/1920 = 0.5625 times as wide as it is high.
        engine.screenWidth = 1080;
        engine.screenHeight = 1920;
        cameraObject = scene.CreateGameObject("Main Camera");
        cameraObject->tag = "MainCamera";
        camera = cameraObject->AddComponent<Camera>();
    }
    // Must stay declared before scene: members are initialised in declaration order, and scene is
    // bound to what engine.CreateScene returns.
    Engine engine;
    Scene& scene;
    GameObject* cameraObject;
    Camera* camera;
};

// Compares component by component. A failure is reported at these lines rather than at the
// caller's, which is why the loops add a SCOPED_TRACE.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST_F(CameraTest, AheadIsTheScreenCentreAndYGrowsUpward) {
    const float top = std::tan(30 * Mathf::Deg2Rad) * 10;  // half the view's height at 10 units
    // A screen point is in pixels from the bottom left, with the depth in z. In the last row the
    // depth is 20, where half the view's height is 2 * top, so top / 2 is a quarter of it and
    // lands 960 / 4 = 240 pixels above the centre, at 1200.
    struct Case {
        Vector3 world;
        Vector3 screen;
    } cases[] = {
        {{0, 0, 10}, {540, 960, 10}},
        {{0, top, 10}, {540, 1920, 10}},
        {{0, -top, 10}, {540, 0, 10}},
        {{top * 1080 / 1920.0f, 0, 10}, {1080, 960, 10}},
        {{0, top / 2, 20}, {540, 960 + 960 / 4.0f, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.world.y);
        ExpectNear(camera->WorldToScreenPoint(c.world), c.screen);
        // The way back needs the depth in z, since a pixel alone stands for a whole ray.
        ExpectNear(camera->ScreenToWorldPoint(c.screen), c.world);
    }
}

TEST_F(CameraTest, FollowsItsTransformAndCastsRaysThroughPixels) {
    cameraObject->transform()->SetPosition({3, 4, -10});
    cameraObject->transform()->LookAt({3, 4, 0});
    ExpectNear(camera->WorldToScreenPoint({3, 4, 0}), {540, 960, 10});
    // The camera's right is +x when it looks along +z with y up.
    EXPECT_GT(camera->WorldToScreenPoint({4, 4, 0}).x, 540);
    ScreenRay ray = camera->ScreenPointToRay({540, 960});
    ExpectNear(ray.origin, {3, 4, -10});
    ExpectNear(ray.direction, {0, 0, 1});
    ScreenRay corner = camera->ScreenPointToRay({1080, 1920});
    // Any distance along the ray must project back to the pixel it was cast through; 7 is an
    // arbitrary choice. The tolerance is wider than ExpectNear's default because these are pixel
    // values in the thousands.
    const Vector3 cornerPixel = camera->WorldToScreenPoint(corner.GetPoint(7));
    EXPECT_NEAR(cornerPixel.x, 1080, 0.05f);
    EXPECT_NEAR(cornerPixel.y, 1920, 0.05f);
    // Looking down -x now: a point on +z is to the camera's right.
    cameraObject->transform()->SetPosition({0, 0, 0});
    cameraObject->transform()->LookAt({-1, 0, 0});
    // Right is up × forward here: (0, 1, 0) × (-1, 0, 0) = (0, 0, 1), so a positive z falls in the
    // right half of the screen.
    EXPECT_GT(camera->WorldToScreenPoint({-5, 0, 1}).x, 540);
}

TEST_F(CameraTest, MainIsTheTaggedCameraElseTheFirstEnabled) {
    auto* other = scene.CreateGameObject("Other")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(engine), camera);
    // The tag alone is not enough: once disabled, the tagged camera is passed over for an enabled
    // one without the tag. A camera on an inactive object does not count either, which leaves
    // null.
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::main(engine), other);
    other->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(engine), nullptr);
}

namespace {
// Records the callbacks in order, so a test can tell a repeated or missing event from a correct
// final state. It sits on the same object as the renderer it listens to.
class VisibilityProbe : public Component, public IVisibilityHandler {
public:
    std::vector<std::string> events;
    void OnBecameVisible() override { events.push_back("visible"); }
    void OnBecameInvisible() override { events.push_back("invisible"); }
};
}  // namespace

TEST_F(CameraTest, AShiftedLensMovesThePictureItsRaysItsProjectionAndWhatItSees) {
    GameObject* box = scene.CreateGameObject("Box");
    box->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::Cube());
    auto* renderer = box->AddComponent<MeshRenderer>();
    // Shrinks the box to a few pixels at depth 10 in the perspective view, so that a centre 20
    // pixels outside the screen's edge is really unseen and the visibility check is as sharp as
    // the pixel checks.
    box->transform()->SetLocalScale({0.02f, 0.02f, 0.02f});
    for (const bool orthographic : {false, true}) {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        camera->orthographic = orthographic;
        camera->lensShift = {0.1f, -0.05f};
        // The shift is a fraction of the screen's size: 0.1 * 1080 = 108 pixels to the right and
        // 0.05 * 1920 = 96 pixels down, the same in both projections.
        ExpectNear(camera->WorldToScreenPoint({0, 0, 10}), {540 + 108, 960 - 96, 10});
        const Matrix4x4 toClip = camera->projectionMatrix() * camera->worldToCameraMatrix();
        // Pixels just inside and just outside the edges. They are given on the shifted picture, so
        // culling that ignored the shift would get some of them wrong.
        struct Case {
            Vector2 pixel;
            bool seen;
        } cases[] = {
            {{540, 1900}, true}, {{20, 20}, true},    {{1060, 1900}, true}, {{540, 1940}, false},
            {{540, -20}, false}, {{-20, 960}, false}, {{1100, 960}, false},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.pixel.x << ", " << c.pixel.y);
            const Vector3 world = camera->ScreenToWorldPoint({c.pixel.x, c.pixel.y, 10});
            ExpectNear(camera->WorldToScreenPoint(world), {c.pixel.x, c.pixel.y, 10}, 0.05f);
            const ScreenRay ray = camera->ScreenPointToRay(c.pixel);
            const Vector3 alongRay = camera->WorldToScreenPoint(ray.GetPoint(orthographic ? 5 : 12));
            EXPECT_NEAR(alongRay.x, c.pixel.x, 0.05f);
            EXPECT_NEAR(alongRay.y, c.pixel.y, 0.05f);
            const Vector4 clip = toClip * Vector4{world.x, world.y, world.z, 1};
            // Dividing by w gives -1 to 1 across the screen; adding 1 and multiplying by half the
            // size gives pixels, so 0 becomes 540 in x.
            EXPECT_NEAR((clip.x / clip.w + 1) * 540, c.pixel.x, 0.05f) << "the drawn picture agrees";
            EXPECT_NEAR((clip.y / clip.w + 1) * 960, c.pixel.y, 0.05f);
            box->transform()->SetPosition(world);
            engine.Tick(1 / 60.f);
            EXPECT_EQ(renderer->isVisible(), c.seen);
        }
    }
}

TEST_F(CameraTest, RenderersReportEnteringAndLeavingTheView) {
    GameObject* box = scene.CreateGameObject("Box");
    box->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::Cube());
    auto* renderer = box->AddComponent<MeshRenderer>();
    auto* probe = box->AddComponent<VisibilityProbe>();
    box->transform()->SetPosition({0, 0, 10});

    // The steps depend on their order, since events report changes from the step before: the
    // second move stays in view and so expects none. At depth 10 half the view's width is about
    // 5.77 * 0.5625 = 3.25, so a centre at 3.6 is outside and the cube's extent alone keeps it
    // visible.
    struct Step {
        Vector3 position;
        bool visible;
        std::vector<std::string> events;
    } steps[] = {
        {{0, 0, 10}, true, {"visible"}},      {{1, 1, 12}, true, {}}, {{100, 0, 10}, false, {"invisible"}},
        {{3.6f, 0, 10}, true, {"visible"}},    // the cube's edge still reaches into the view
        {{0, 0, -10}, false, {"invisible"}},   // behind the camera
        {{0, 0, 0.1f}, true, {"visible"}},     // straddles the near plane
        {{0, 0, 2000}, false, {"invisible"}},  // past the far plane
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.position.x + s.position.z);
        probe->events.clear();
        box->transform()->SetPosition(s.position);
        engine.Tick(1 / 60.f);
        EXPECT_EQ(renderer->isVisible(), s.visible);
        EXPECT_EQ(probe->events, s.events);
    }
}

// Only renderers whose objects listen are tested by the pass: a listener that comes later starts
// from what the renderer's view was, and hears of the next change only.
TEST_F(CameraTest, AListenerAddedLaterHearsOfTheNextChangeOnly) {
    GameObject* box = scene.CreateGameObject("Box");
    box->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::Cube());
    auto* renderer = box->AddComponent<MeshRenderer>();
    GameObject* far = scene.CreateGameObject("Far");
    far->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::Cube());
    far->AddComponent<MeshRenderer>();
    box->transform()->SetPosition({0, 0, 10});
    far->transform()->SetPosition({100, 0, 10});
    // Lets the visibility settle with no listener present: box in view, far out of it. Neither
    // state may be reported to the probes added next.
    engine.Run(3, 1 / 60.f);
    EXPECT_TRUE(renderer->isVisible());
    auto* probe = box->AddComponent<VisibilityProbe>();
    auto* farProbe = far->AddComponent<VisibilityProbe>();
    engine.Tick(1 / 60.f);
    EXPECT_TRUE(probe->events.empty());
    EXPECT_TRUE(farProbe->events.empty());
    box->transform()->SetPosition({100, 0, 10});
    far->transform()->SetPosition({0, 0, 10});
    engine.Tick(1 / 60.f);
    EXPECT_EQ(probe->events, (std::vector<std::string>{"invisible"}));
    EXPECT_EQ(farProbe->events, (std::vector<std::string>{"visible"}));
    // Once its listener is gone the renderer is still seen as the camera sees it.
    engine.DestroyImmediate(farProbe);
    far->transform()->SetPosition({100, 0, 10});
    engine.Tick(1 / 60.f);
    // With no listener left on the object, isVisible must still give the current answer and not
    // the one from the last event.
    EXPECT_FALSE(far->GetComponent<MeshRenderer>()->isVisible());
}

TEST_F(CameraTest, AScaledObjectIsSeenByItsScaledBounds) {
    GameObject* wall = scene.CreateGameObject("Wall");
    wall->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::Cube());
    auto* renderer = wall->AddComponent<MeshRenderer>();
    // The centre stays at x = 30, far outside the half width of about 3.25 at this depth.
    // Stretching the wall along x brings its near end into view without moving it.
    wall->transform()->SetPosition({30, 0, 10});
    engine.Tick(1 / 60.f);
    EXPECT_FALSE(renderer->isVisible());
    wall->transform()->SetLocalScale({60, 1, 1});
    engine.Tick(1 / 60.f);
    EXPECT_TRUE(renderer->isVisible());
}

TEST_F(CameraTest, SwitchingARendererOffMakesItUnseenWithoutAnEvent) {
    GameObject* box = scene.CreateGameObject("Box");
    box->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::Cube());
    auto* renderer = box->AddComponent<MeshRenderer>();
    auto* probe = box->AddComponent<VisibilityProbe>();
    box->transform()->SetPosition({0, 0, 10});
    engine.Tick(1 / 60.f);
    box->SetActive(false);
    engine.Tick(1 / 60.f);
    EXPECT_FALSE(renderer->isVisible());
    box->SetActive(true);
    engine.Tick(1 / 60.f);
    // Going inactive added no "invisible", yet the return counts as a fresh entry, hence two
    // "visible" in a row. Losing the camera, below, is a change of view and does raise the event.
    EXPECT_EQ(probe->events, (std::vector<std::string>{"visible", "visible"}));
    // Without a camera nothing is seen.
    camera->SetEnabled(false);
    engine.Tick(1 / 60.f);
    EXPECT_EQ(probe->events.back(), "invisible");
}

TEST_F(CameraTest, ARendererIsVisibleWhileAnyCameraSeesIt) {
    GameObject* box = scene.CreateGameObject("Box");
    box->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::Cube());
    auto* renderer = box->AddComponent<MeshRenderer>();
    box->transform()->SetPosition({0, 0, -10});  // behind the main camera
    GameObject* rear = scene.CreateGameObject("Rear");
    rear->AddComponent<Camera>();
    rear->transform()->LookAt({0, 0, -1});
    engine.Tick(1 / 60.f);
    EXPECT_TRUE(renderer->isVisible());
    EXPECT_EQ(Camera::main(engine), camera);
    // A camera sees only the layers of its mask.
    rear->GetComponent<Camera>()->cullingMask.value = ~(1 << 5);
    box->layer = 5;
    engine.Tick(1 / 60.f);
    EXPECT_FALSE(renderer->isVisible());
    box->layer = 0;
    engine.Tick(1 / 60.f);
    EXPECT_TRUE(renderer->isVisible());
    rear->SetActive(false);
    engine.Tick(1 / 60.f);
    EXPECT_FALSE(renderer->isVisible());
}

TEST_F(CameraTest, TheActiveVirtualCameraPlacesTheMainCamera) {
    GameObject* player = scene.CreateGameObject("Player");
    player->transform()->SetPosition({2, 3, 0});
    auto* rig = scene.CreateGameObject("Rig")->AddComponent<VirtualCamera>();
    rig->Follow = player->transform();
    rig->LookAt = player->transform();
    rig->followOffset = {0, 1, -8};
    engine.Tick(1 / 60.f);
    // The player's position plus followOffset: (2, 3, 0) + (0, 1, -8). Looking from there at the
    // player gives the direction (0, -1, 8).
    ExpectNear(cameraObject->transform()->position(), {2, 4, -8});
    ExpectNear(cameraObject->transform()->forward(), Vector3(0, -1, 8).normalized());

    // With damping the camera closes part of the gap each frame, and all of it in time.
    rig->damping = 0.5f;
    player->transform()->SetPosition({12, 3, 0});
    engine.Tick(1 / 60.f);
    const float x1 = cameraObject->transform()->position().x;
    // The gap is 10 units, from x = 2 to 12, so the first damped frame must cover some of it but
    // less than a tenth.
    EXPECT_GT(x1, 2.0f);
    EXPECT_LT(x1, 3.0f);
    engine.Run(600);
    ExpectNear(cameraObject->transform()->position(), {12, 4, -8});

    // A higher priority rig takes over.
    auto* close = scene.CreateGameObject("Close")->AddComponent<VirtualCamera>();
    // This rig has no LookAt target, so just its position is checked: (12, 3, 0) + (0, 0, -2).
    close->Follow = player->transform();
    close->followOffset = {0, 0, -2};
    close->priority = 20;
    engine.Tick(1 / 60.f);
    ExpectNear(cameraObject->transform()->position(), {12, 3, -2});
    EXPECT_EQ(GraphicsSystem::Of(engine).ActiveVirtualCamera(), close);
}

namespace {

// A rig following a player away from the origin, on a portrait screen with a 60° camera.
class FramingTest : public CameraTest {
protected:
    // The offset is straight back, so the view looks along +z without tilt and the distance is
    // simply the negated z. With framingDamping at 0, a change of framing is complete after one
    // tick.
    FramingTest() {
        player = scene.CreateGameObject("Player");
        player->transform()->SetPosition({2, 3, 0});
        rig = scene.CreateGameObject("Rig")->AddComponent<VirtualCamera>();
        rig->Follow = player->transform();
        rig->LookAt = player->transform();
        rig->followOffset = {0, 0, -5};
        rig->framingDamping = 0;
    }
    Vector3 Viewport(Vector3 world) const { return camera->WorldToViewportPoint(world); }
    GameObject* player;
    VirtualCamera* rig;
};

TEST_F(FramingTest, TheViewIsAtLeastAsWideAndHighAsAsked) {
    struct Row {
        float halfWidth, halfHeight, lensShiftY;
        // The point that should land on the view's edge, relative to the player, and where.
        Vector3 edge;
        float viewportX, viewportY;
    };
    // The distance is the largest one asked for. Half a width of 6 needs 6 / (0.577 * 0.5625),
    // about 18.5; half a height of 9 needs 9 / 0.577, about 15.6, which beats the 3.1 for a half
    // width of 1. A lens shift of -0.1 moves the expected viewport y from 0.5 to 0.4.
    const Row rows[] = {
        {6, 0, 0, {6, 0, 0}, 1.0f, 0.5f},     // the width decides on a portrait screen
        {1, 9, 0, {0, 9, 0}, 0.5f, 1.0f},     // unless the height asks for more
        {6, 0, -0.1f, {6, 0, 0}, 1.0f, 0.4f}, // a lens shift narrows the side it shortens
        {0, 0, 0, {0, 0, 0}, 0.5f, 0.5f},     // nothing asked: followOffset's length
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.halfWidth);
        camera->lensShift = {0, r.lensShiftY};
        rig->minHalfWidth = r.halfWidth;
        rig->minHalfHeight = r.halfHeight;
        // Each row is checked after a single tick, so the pose must not ease over from the row
        // before.
        rig->SnapNextFrame();
        engine.Tick(1 / 60.f);
        const Vector3 v = Viewport(player->transform()->position() + r.edge);
        EXPECT_NEAR(v.x, r.viewportX, 1e-3f);
        EXPECT_NEAR(v.y, r.viewportY, 1e-3f);
        EXPECT_GE(-cameraObject->transform()->position().z, 5.0f - 1e-3f);
        ExpectNear(cameraObject->transform()->forward(), {0, 0, 1});
    }
}

TEST_F(FramingTest, KeptPointsComeIntoViewAndTheFollowedPointStays) {
    rig->framingMargin = 1;
    rig->maxPullBack = 100;
    const Vector3 zone{1, 15, 0};
    for (int i = 0; i < 3; ++i) {
        // A kept point holds for one frame and has to be asked for again before each tick; the
        // tick without it below returns the rig to its plain offset.
        rig->KeepInView(zone);
        engine.Tick(1 / 60.f);
    }
    const Vector3 z = Viewport(zone), p = Viewport(player->transform()->position());
    for (const Vector3& v : {z, p}) {
        EXPECT_GT(v.x, 0.0f);
        EXPECT_LT(v.x, 1.0f);
        EXPECT_GT(v.y, 0.0f);
        EXPECT_LT(v.y, 1.0f);
    }
    // The two are framed symmetrically about the view's centre, which does not tilt.
    EXPECT_NEAR(z.y + p.y, 1.0f, 1e-3f);
    ExpectNear(cameraObject->transform()->forward(), {0, 0, 1});
    // The furthest extent sits the margin inside the edge: the view is no wider than needed.
    const Vector3 margin = Viewport(zone + Vector3{0, 1, 0});
    EXPECT_NEAR(margin.y, 1.0f, 1e-3f);

    // Without points the rig comes back in.
    engine.Tick(1 / 60.f);
    ExpectNear(cameraObject->transform()->position(), {2, 3, -5});

    // Pulled back only so far, the rig keeps the player in view and lets the zone go.
    rig->maxPullBack = 2;
    for (int i = 0; i < 3; ++i) {
        rig->KeepInView(zone);
        engine.Tick(1 / 60.f);
    }
    // The offset's 5 units plus the 2 allowed. From 7 units the view is about 8.1 high, too little
    // for the 12 between player and zone, so the followed point wins.
    EXPECT_NEAR(cameraObject->transform()->position().z, -7.0f, 1e-3f);
    const Vector3 held = Viewport(player->transform()->position());
    EXPECT_GT(held.y, 0.0f);
    EXPECT_GT(Viewport(zone).y, 1.0f);
}

TEST_F(FramingTest, FramingEasesAndConfinementKeepsTheViewStraight) {
    rig->framingDamping = 0.5f;
    rig->maxPullBack = 100;
    rig->KeepInView({2, 30, 0});
    engine.Tick(1 / 60.f);  // the first placement takes the framing at once
    // The player's own position asks for no extra distance, so the target drops back to 5 while
    // the camera is still easing.
    rig->KeepInView({2, 3, 0});
    engine.Tick(1 / 60.f);
    const float z = cameraObject->transform()->position().z;
    EXPECT_LT(z, -20.0f);  // still far back: the way in is eased
    for (int i = 0; i < 300; ++i) engine.Tick(1 / 60.f);
    ExpectNear(cameraObject->transform()->position(), {2, 3, -5});

    rig->confine = true;
    rig->confineMin = {-1, 0};
    rig->confineMax = {1, 2};
    engine.Tick(1 / 60.f);
    // Position x = 2 is clamped to 1 and y = 3 to 2, while z is left alone. The view must not turn
    // back towards the player, although LookAt is still set.
    ExpectNear(cameraObject->transform()->position(), {1, 2, -5});
    ExpectNear(cameraObject->transform()->forward(), {0, 0, 1});
}

TEST_F(FramingTest, AHeldShotHoldsThenBlendsToTheFollowPose) {
    rig->blendSeconds = 1.0f;
    const Vector3 wide{0, 8, -30};
    rig->HoldAt(wide, Quaternion::identity(), 0.5f);
    // The hold of 0.5 seconds is 30 ticks, so 29 stay just inside it. The next 31 reach tick 60,
    // halfway through the 1 second blend, and the last 31 reach tick 91, just past its end at 90.
    for (int i = 0; i < 29; ++i) engine.Tick(1 / 60.f);
    ExpectNear(cameraObject->transform()->position(), wide);
    EXPECT_TRUE(rig->isHolding());
    for (int i = 0; i < 31; ++i) engine.Tick(1 / 60.f);  // half way through the blend
    EXPECT_TRUE(rig->isBlending());
    const Vector3 mid = cameraObject->transform()->position();
    // The midpoint is z = -17.5; the wide tolerance allows for a frame's difference in when the
    // blend began.
    EXPECT_NEAR(mid.z, (-30.0f + -5.0f) / 2, 1.5f);
    for (int i = 0; i < 31; ++i) engine.Tick(1 / 60.f);
    EXPECT_FALSE(rig->isBlending());
    ExpectNear(cameraObject->transform()->position(), {2, 3, -5});

    // Released early, the blend starts at once.
    rig->HoldAt(wide, Quaternion::identity(), 100.0f);
    engine.Tick(1 / 60.f);
    rig->Release();
    // Two ticks more than the 1 second blend. Without Release the 100 second hold would still be
    // running here.
    for (int i = 0; i < 62; ++i) engine.Tick(1 / 60.f);
    ExpectNear(cameraObject->transform()->position(), {2, 3, -5});
}

}  // namespace
