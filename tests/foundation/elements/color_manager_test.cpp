// The random colours: one shared pick across every registered renderer.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/graphics/assets.h"
#include "engine/graphics/mesh_renderer.h"
#include "foundation/core/rand.h"
#include "foundation/elements/color_manager.h"

namespace {

using namespace Foundation;

TEST(ColorManager, EveryEntryGetsTheAlternativeAtTheSameIndex) {
    sg::Engine engine;
    sg::Scene& scene = engine.CreateScene("level");
    // The batch stays open until each AddColor has its nMaterial and otherMaterials; the three
    // entries in the manager are counted only after Finish.
    sg::Engine::Construction batch(engine);
    auto* manager = scene.CreateGameObject("Colors")->AddComponent<ColorManager>();
    manager->Set_RandomMaterial();  // nothing registered: nothing happens
    // Rows are parts, columns are alternatives. All nine colours differ, so a material found on a
    // part names one column: index 1 means 00FF00, 001100 and 002200 on parts 0, 1 and 2.
    const char* sets[3][3] = {{"color:#FF0000", "color:#00FF00", "color:#0000FF"},
                              {"color:#110000", "color:#001100", "color:#000011"},
                              {"color:#220000", "color:#002200", "color:#000022"}};
    std::vector<sg::MeshRenderer*> renderers;
    for (int i = 0; i < 3; ++i) {
        sg::GameObject* go = scene.CreateGameObject("part" + std::to_string(i));
        auto* r = go->AddComponent<sg::MeshRenderer>();
        // White is in none of the sets, so a match in slot 1 can only come from the pick, and slot
        // 0 has a known value to keep.
        r->SetSharedMaterials({sg::AssetLibrary::FindMaterial("color:#FFFFFF"),
                               sg::AssetLibrary::FindMaterial("color:#FFFFFF")});
        renderers.push_back(r);
        auto* add = go->AddComponent<AddColor>();
        add->nMaterial = 1;
        add->otherMaterials = {sets[i][0], sets[i][1], sets[i][2]};
    }
    batch.Finish();
    ASSERT_EQ(manager->objColorS.size(), 3u);
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        sg::Random::InitState(seed);
        manager->Set_RandomMaterial();
        // The pick is read back from the first part, not predicted, so the check holds whichever
        // column was drawn. If nothing matches, -1 remains and the assertion stops the test before
        // it can index sets.
        int index = -1;
        for (int k = 0; k < 3; ++k)
            if (renderers[0]->sharedMaterials()[1] == sg::AssetLibrary::FindMaterial(sets[0][k])) index = k;
        ASSERT_GE(index, 0);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(renderers[static_cast<std::size_t>(i)]->sharedMaterials()[1],
                      sg::AssetLibrary::FindMaterial(sets[i][index]));
            EXPECT_EQ(renderers[static_cast<std::size_t>(i)]->sharedMaterials()[0],
                      sg::AssetLibrary::FindMaterial("color:#FFFFFF"))
                << "only the slot nMaterial changes";
        }
    }
}

// The pick is the framework's shared random source's (seeded runs repeat their colours), not the
// engine's generator's.
TEST(ColorManager, PicksWithTheSharedRandomSource) {
    sg::Engine engine;
    sg::Scene& scene = engine.CreateScene("level");
    auto* manager = scene.CreateGameObject("Colors")->AddComponent<ColorManager>();
    auto* r = scene.CreateGameObject("part")->AddComponent<sg::MeshRenderer>();
    // With seven distinct colours, a pick from an unrelated source would agree about once in
    // seven, so eight seeds in a row hardly pass by luck.
    const std::vector<std::string> names = {"color:#FF0000", "color:#00FF00", "color:#0000FF", "color:#FFFF00",
                                            "color:#00FFFF", "color:#FF00FF", "color:#777777"};
    // Registered directly, without an AddColor. The resolved list must keep the order of names,
    // since expected indexes names.
    manager->Reg_ObjColor({sg::Ref<sg::Renderer>(r), 0, ResolveMaterials(names)});
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        Rand::Seed(seed);
        const int expected = Rand::Int(static_cast<int>(names.size()));
        // Working out expected used up a draw; seeding again lets the manager's pick be the first
        // draw too.
        Rand::Seed(seed);
        sg::Random::InitState(seed * 7919);  // the engine's generator says something else
        manager->Set_RandomMaterial();
        EXPECT_EQ(r->sharedMaterials()[0], sg::AssetLibrary::FindMaterial(names[static_cast<std::size_t>(expected)]))
            << "seed " << seed;
    }
}

}  // namespace
