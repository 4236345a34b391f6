// The small motions of the game's looks: swinging and growing in.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/graphics/animator.h"
#include "engine/graphics/motion.h"

using namespace sg;

namespace {


// The engine must stay declared before the scene, which is created from it during construction.
class Motion : public ::testing::Test {
protected:
    Motion() : scene(engine.CreateScene("motion")) {}
    Engine engine;
    Scene& scene;
};

TEST_F(Motion, ASwingMovesOnlyWhileItsAnimatorBoolIsOnAndSettlesBackToRest) {
    GameObject* body = scene.CreateGameObject("Body");
    auto* animator = body->AddComponent<Animator>();
    GameObject* leg = scene.CreateGameObject("Leg", body->transform());
    leg->transform()->SetLocalEulerAngles({0, 30, 0});
    // Read after the authored 30 degree turn and before the first tick, so each angle below
    // measures the swing alone.
    const Quaternion rest = leg->transform()->localRotation();
    auto* swing = leg->AddComponent<Swing>();
    swing->whileBool = "isMoving";
    swing->amplitude = 20;
    swing->frequency = 1;
    engine.Run(30);
    EXPECT_LT(Quaternion::Angle(leg->transform()->localRotation(), rest), 0.01f) << "standing: no swing";
    animator->SetBool("isMoving", true);
    float widest = 0;
    // 90 ticks of 1/60 s make 1.5 s, one and a half cycles at frequency 1, so the swing passes its
    // full 20 degrees. The tolerance below allows for a tick not landing exactly on the peak.
    for (int i = 0; i < 90; ++i) {
        engine.Tick(1.0f / 60.0f);
        widest = std::max(widest, Quaternion::Angle(leg->transform()->localRotation(), rest));
    }
    EXPECT_NEAR(widest, 20.0f, 1.5f);
    animator->SetBool("isMoving", false);
    engine.Run(30);
    EXPECT_LT(Quaternion::Angle(leg->transform()->localRotation(), rest), 0.01f);
}

TEST_F(Motion, GrowingInStartsSmallOvershootsAndEndsAtTheAuthoredScale) {
    GameObject* part = scene.CreateGameObject("Part");
    part->transform()->SetLocalScale({2, 3, 2});
    auto* grow = part->AddComponent<GrowIn>();
    grow->duration = 0.5f;
    part->SetActive(false);
    // Growth starts on activation. No tick follows before the check, so the part must already be
    // small and never show a frame at full size.
    part->SetActive(true);
    EXPECT_LT(part->transform()->localScale().y, 0.5f);
    float largest = 0;
    // 40 ticks last about 0.67 s, longer than the 0.5 s of growth, so the exact comparison below
    // sees the finished scale.
    for (int i = 0; i < 40; ++i) {
        engine.Tick(1.0f / 60.0f);
        largest = std::max(largest, part->transform()->localScale().y);
    }
    EXPECT_GT(largest, 3.0f) << "a little past its size";
    EXPECT_EQ(part->transform()->localScale(), (Vector3{2, 3, 2}));
    // Switched off half-way, it is left at its full size (a later look at it is whole).
    part->SetActive(false);
    part->SetActive(true);
    // A fifth of the duration, so the part is still growing when it is switched off.
    engine.Tick(0.1f);
    part->SetActive(false);
    EXPECT_EQ(part->transform()->localScale(), (Vector3{2, 3, 2}));
}

}  // namespace
