// The game's generated meshes, found by name through the engine's mesh sources.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/graphics/assets.h"
#include "game/meshes/game_meshes.h"

using namespace sg;

namespace {

struct MeshCase {
    const char* name;
    int subMeshes;
    bool closed;  // a solid: every face looks away from the inside
};

TEST(GameMeshes, EveryShapeIsFoundByNameWithItsSubMeshesAndFacesThatLookOutward) {
    EXPECT_EQ(AssetLibrary::FindMesh("primitive:Leaf"), nullptr) << "the engine holds no game shape of its own";
    GameMeshes::Register();
    GameMeshes::Register();
    const MeshCase cases[] = {{"Branch", 1, true},  {"Leaf", 1, false},      {"Petal", 1, false},
                              {"Flower", 2, false}, {"SpiderBody", 4, true}, {"SpiderLeg", 1, true},
                              {"FlyBody", 2, true}, {"FlyWing", 1, false},   {"Spiky", 1, true},
                              {"Coin", 2, true},    {"Star", 1, false},
                              {"Bough", 1, true},   {"LeafCluster", 2, false}, {"Foliage", 1, false},
                              {"WaspBody", 2, true}, {"Bud", 2, true}};
    for (const MeshCase& c : cases) {
        const std::shared_ptr<Mesh> mesh = AssetLibrary::FindMesh(std::string("primitive:") + c.name);
        ASSERT_NE(mesh, nullptr) << c.name;
        EXPECT_EQ(mesh, GameMeshes::ByName(c.name)) << "made once and shared: " << c.name;
        EXPECT_EQ(mesh->subMeshCount(), c.subMeshes) << c.name;
        EXPECT_GT(mesh->triangles().size(), 0u) << c.name;
        const Vector3 size = mesh->bounds().size();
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
            EXPECT_GT(Vector3::Dot(Vector3::Cross(b - a, d - a), n[std::size_t(tris[t])]), 0) << c.name;
            volume += Vector3::Dot(a, Vector3::Cross(b, d)) / 6;
        }
        EXPECT_GT(volume, 0.001f) << c.name;
    }
    EXPECT_EQ(GameMeshes::ByName("Teapot"), nullptr);
    EXPECT_EQ(AssetLibrary::FindMesh("primitive:Teapot"), nullptr);
}

}  // namespace
