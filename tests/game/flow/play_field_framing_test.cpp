// The HUD's bar keeps the play clear: what the level's camera framed for the whole screen fills
// the screen below the bar, on every screen shape and wherever the camera moves or turns.
#include "game/flow/play_field_framing.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/graphics/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace sg::test {
namespace {

using sg::Quaternion;
using sg::Vector2;
using sg::Vector3;

// A level's main camera, an untouched copy of it that shows what the level framed, and a HUD
// canvas with a bar of 150 canvas units along its top.
struct FramingScene {
    static constexpr Vector3 kCameraAt{0.7f, 6.7f, -19.8f};

    // Builds both cameras and the HUD in one construction batch. The framing component gets its
    // bar before Finish, so it has one when the batch ends.
    FramingScene(int width, int height, bool orthographic = false) {
        engine.screenWidth = width;
        engine.screenHeight = height;
        sg::Scene& scene = engine.CreateScene("level");
        sg::Engine::Construction batch(engine);
        // Goes over the addresses of the two members so that both cameras get the same place and
        // lens from one body. Any later difference between them is then the work of the framing.
        for (sg::Camera** c : {&camera, &framed}) {
            sg::GameObject* cam = scene.CreateGameObject(c == &camera ? "Main Camera" : "As framed");
            cam->transform()->SetPosition(kCameraAt);
            *c = cam->AddComponent<sg::Camera>();
            (*c)->fieldOfView = 50;
            (*c)->orthographic = orthographic;
            (*c)->orthographicSize = 8;
        }
        // The tag goes on one camera alone; the other has to keep the level's own view, because
        // Shown measures against it.
        camera->gameObject()->tag = "MainCamera";
        sg::GameObject* hud = scene.CreateGameObject("HUD");
        hud->AddComponent<sg::RectTransform>();
        canvas = hud->AddComponent<sg::Canvas>();
        auto* bar = scene.CreateGameObject("Bar", hud->transform())->AddComponent<sg::RectTransform>();
        // Anchored to both top corners with its pivot on the top edge, the bar spans the canvas
        // and hangs 150 units down from it.
        bar->SetAnchors({0, 1}, {1, 1});
        bar->SetPivot({0.5f, 1});
        bar->SetSizeDelta({0, 150});
        bar->SetAnchoredPosition({0, 0});
        framing = hud->AddComponent<silkgrove::PlayFieldFraming>();
        framing->bar.Reset(bar);
        batch.Finish();
    }
    // Where the main camera shows what the level's framing showed at `pixel`, `depth` ahead.
    Vector2 Shown(Vector2 pixel, float depth) const {
        // Takes the pixel out into the world through the untouched camera, then back to the screen
        // through the framed one. Both steps need the cameras in the same pose, or the result
        // would also contain the movement between them.
        const Vector3 p = camera->WorldToScreenPoint(framed->ScreenToWorldPoint({pixel.x, pixel.y, depth}));
        return {p.x, p.y};
    }
    // Moves both cameras together, which keeps Shown a comparison of lenses and not of places.
    void Pose(Vector3 at, Quaternion turn) {
        for (sg::Camera* c : {camera, framed}) {
            c->transform()->SetPosition(at);
            c->transform()->SetRotation(turn);
        }
    }
    void Frame() { engine.Tick(1.0f / 60.0f); }

    sg::Engine engine;
    sg::Camera* camera = nullptr;
    sg::Camera* framed = nullptr;
    sg::Canvas* canvas = nullptr;
    silkgrove::PlayFieldFraming* framing = nullptr;
};

TEST(PlayFieldFramingTest, WhatTheCameraFramedFillsTheScreenBelowTheBar) {
    struct Case {
        int width, height;
        bool orthographic;
    };
    for (const Case c : {Case{1080, 1920, false}, Case{720, 1280, false}, Case{1080, 2340, false},
                         Case{1280, 720, false}, Case{720, 1280, true}}) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << (c.orthographic ? " ortho" : ""));
        FramingScene k(c.width, c.height, c.orthographic);
        k.Frame();
        const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
        // Canvas units become pixels through the scale factor. Were it 1, a 1920 pixel high screen
        // would have the bar's lower edge at 1770 and a share of 150 / 1920, about 0.078.
        const float barLower = h - 150 * k.canvas->scaleFactor();
        const float share = (h - barLower) / h;
        EXPECT_NEAR(k.framing->barShare(), share, 1e-5f);
        // As framed, and as a following camera moves and turns it later.
        k.Frame();
        for (const Quaternion turn : {Quaternion::identity(), Quaternion::Euler(12, -20, 0)}) {
            k.Pose(FramingScene::kCameraAt + Vector3(3, -2, 1), turn);
            // Near and far points must land alike. Tilting or moving the camera could match the
            // bar at one depth and miss it at the other; a change of the lens holds for both.
            for (const float depth : {8.0f, 30.0f}) {
                const Vector2 topLeft = k.Shown({0, h}, depth), topRight = k.Shown({w, h}, depth);
                const Vector2 bottom = k.Shown({w / 2, 0}, depth);
                EXPECT_NEAR(topLeft.y, barLower, 0.5f) << "the framed top meets the bar";
                EXPECT_NEAR(topRight.y, barLower, 0.5f);
                EXPECT_NEAR(bottom.y, 0.0f, 0.5f) << "the framed bottom stays";
                EXPECT_NEAR(bottom.x, w / 2, 0.5f);
                // The picture shrinks evenly by the bar's share, so it also gets narrower and
                // leaves half of the lost width free on each side. With a share of 0.078 and a
                // width of 1080, that is about 42 pixels left and right.
                EXPECT_NEAR(topLeft.x, w * share / 2, 0.5f)
                    << "nothing framed leaves the screen at the sides";
                EXPECT_NEAR(topRight.x, w - w * share / 2, 0.5f);
            }
        }
    }
}

// The second scene starts at the new size and has never been framed before. Matching it shows that
// the resized camera was worked out from its own 50 degrees; starting from the already widened
// view would add one framing on top of the other.
TEST(PlayFieldFramingTest, ANewScreenSizeFramesAgainFromTheCamerasOwnViewAndDisablingGivesItBack) {
    FramingScene k(1080, 1920);
    k.Frame();
    const float tallFov = k.camera->fieldOfView;
    k.engine.screenWidth = 1280;
    k.engine.screenHeight = 720;
    k.Frame();
    k.Frame();
    FramingScene fresh(1280, 720);
    fresh.Frame();
    EXPECT_NEAR(k.camera->fieldOfView, fresh.camera->fieldOfView, 1e-4f);
    EXPECT_NEAR(k.camera->lensShift.y, fresh.camera->lensShift.y, 1e-6f);
    EXPECT_GT(k.camera->fieldOfView, tallFov) << "the bar takes more of a low screen";

    // The lens must be back as soon as the component is disabled: no frame runs between the call
    // and the checks.
    k.framing->SetEnabled(false);
    EXPECT_NEAR(k.camera->fieldOfView, 50.0f, 1e-4f);
    EXPECT_NEAR(k.camera->lensShift.y, 0.0f, 1e-6f);
}

// The bar is taken away before the first frame. The comparisons are exact because the camera's
// values must be left unwritten, not merely come out close.
TEST(PlayFieldFramingTest, AHudWithoutABarLeavesTheCameraAlone) {
    FramingScene k(1080, 1920);
    k.framing->bar.Reset(nullptr);
    k.Frame();
    EXPECT_EQ(k.framing->barShare(), 0.0f);
    EXPECT_EQ(k.camera->fieldOfView, 50.0f);
    EXPECT_EQ(k.camera->lensShift, Vector2(0, 0));
}

}  // namespace
}  // namespace sg::test
