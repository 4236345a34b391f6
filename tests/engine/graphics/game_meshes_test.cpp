// The game's generated meshes and the small motions of its looks.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/graphics/animator.h"
#include "engine/graphics/assets.h"
#include "engine/graphics/game_meshes.h"
#include "engine/graphics/motion.h"

using namespace sg;

namespace {

// One expected shape. `name` goes without the "primitive:" prefix, and `closed` turns on the
// winding and volume checks, which mean nothing for an open shape such as a leaf.
struct MeshCase {
    const char* name;
    int subMeshes;
    bool closed;  // a solid: every face looks away from the inside
};

TEST(GameMeshes, EveryShapeIsFoundByNameWithItsSubMeshesAndFacesThatLookOutward) {
    const MeshCase cases[] = {{"Branch", 1, true},  {"Leaf", 1, false},      {"Petal", 1, false},
                              {"Flower", 2, false}, {"SpiderBody", 2, true}, {"SpiderLeg", 1, true},
                              {"FlyBody", 2, true}, {"FlyWing", 1, false},   {"Spiky", 1, true},
                              {"Coin", 2, true},    {"Star", 1, false}};
    for (const MeshCase& c : cases) {
        const std::shared_ptr<Mesh> mesh = AssetLibrary::FindMesh(std::string("primitive:") + c.name);
        ASSERT_NE(mesh, nullptr) << c.name;
        EXPECT_EQ(mesh, GameMeshes::ByName(c.name)) << "made once and shared: " << c.name;
        EXPECT_EQ(mesh->subMeshCount(), c.subMeshes) << c.name;
        EXPECT_GT(mesh->triangles().size(), 0u) << c.name;
        const Vector3 size = mesh->bounds().size();
        // The three extents are summed so that a flat shape, with one extent near zero, can still
        // pass.
        EXPECT_GT(size.x + size.y + size.z, 0.3f) << c.name;
        EXPECT_LT(std::max({size.x, size.y, size.z}), 1.6f) << c.name;
        if (!c.closed) continue;
        // Each face's stored normal agrees with its winding, and the solid is not inside out: the
        // volume its faces enclose (counted with their winding) is positive.
        const auto& v = mesh->vertices();
        const auto& n = mesh->normals();
        const auto& tris = mesh->triangles();
        float volume = 0;
        for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
            const Vector3 a = v[std::size_t(tris[t])], b = v[std::size_t(tris[t + 1])],
                          d = v[std::size_t(tris[t + 2])];
            // The cross product points to the side the winding faces; a positive dot product means
            // the normal stored at the face's first corner lies on that same side.
            EXPECT_GT(Vector3::Dot(Vector3::Cross(b - a, d - a), n[std::size_t(tris[t])]), 0) << c.name;
            // Signed volume of the tetrahedron between the origin and this face. Over a closed
            // surface the parts outside the solid cancel, so the sum is the enclosed volume
            // wherever the origin lies; reversed winding would make it negative.
            volume += Vector3::Dot(a, Vector3::Cross(b, d)) / 6;
        }
        EXPECT_GT(volume, 0.001f) << c.name;
    }
    EXPECT_EQ(GameMeshes::ByName("Teapot"), nullptr);
    EXPECT_EQ(AssetLibrary::FindMesh("primitive:Teapot"), nullptr);
}

// `engine` must stay declared before `scene`: members are initialised in declaration order, and
// `scene` is bound to what `engine.CreateScene` returns.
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
    // A rest pose other than zero shows that the swing is added to the authored rotation and does
    // not replace it.
    leg->transform()->SetLocalEulerAngles({0, 30, 0});
    const Quaternion rest = leg->transform()->localRotation();
    auto* swing = leg->AddComponent<Swing>();
    swing->whileBool = "isMoving";
    swing->amplitude = 20;
    swing->frequency = 1;
    engine.Run(30);
    EXPECT_LT(Quaternion::Angle(leg->transform()->localRotation(), rest), 0.01f) << "standing: no swing";
    animator->SetBool("isMoving", true);
    float widest = 0;
    // 90 ticks of 1/60 s cover 1.5 s. The angle is sampled at ticks only, hence the tolerance of
    // 1.5 degrees around the amplitude, which is measured from rest to one side.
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
    // Switching off and on starts the growth with the duration set above; the small scale is
    // expected at once, before a tick has run.
    part->SetActive(false);
    part->SetActive(true);
    EXPECT_LT(part->transform()->localScale().y, 0.5f);
    float largest = 0;
    // 40 ticks of 1/60 s make about 0.67 s, longer than the 0.5 s duration, so the overshoot and
    // the end both fall inside the loop.
    for (int i = 0; i < 40; ++i) {
        engine.Tick(1.0f / 60.0f);
        largest = std::max(largest, part->transform()->localScale().y);
    }
    EXPECT_GT(largest, 3.0f) << "a little past its size";
    EXPECT_EQ(part->transform()->localScale(), (Vector3{2, 3, 2}));
    // Switched off half-way, it is left at its full size (a later look at it is whole).
    part->SetActive(false);
    part->SetActive(true);
    engine.Tick(0.1f);
    part->SetActive(false);
    EXPECT_EQ(part->transform()->localScale(), (Vector3{2, 3, 2}));
}

}  // namespace
