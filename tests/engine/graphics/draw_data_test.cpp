// What the renderer draws from, built without a context: the quads of trails and particles, the
// lists of lights, particle systems, outlines and skies the graphics system keeps, and materials'
// shaders resolved when set.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/graphics/assets.h"
#include "engine/graphics/graphics_system.h"
#include "engine/graphics/light.h"
#include "engine/graphics/material.h"
#include "engine/graphics/outline.h"
#include "engine/graphics/particle_system.h"
#include "engine/graphics/primitives.h"
#include "engine/graphics/sky.h"
#include "engine/graphics/trail_renderer.h"

using namespace sg;

namespace {

// The engine is declared before the scene, so it is already built when the initialiser calls
// CreateScene on it; swapping the two members would call into an unbuilt engine. Each test gets a
// fresh fixture, so objects and list entries do not carry over.
class DrawData : public ::testing::Test {
protected:
    DrawData() : scene(engine.CreateScene("draw")) {}
    Engine engine;
    Scene& scene;
};

TEST_F(DrawData, ATrailIsARibbonAcrossTheViewThinningAndFadingWithAge) {
    GameObject* go = scene.CreateGameObject("Trail");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->time = 1.0f;
    trail->startWidth = 0.4f;
    trail->endWidth = 0.0f;
    trail->minVertexDistance = 0.01f;
    // Three points 0.5 apart along x, recorded 0.25 s apart; the object ends at x = 1.5.
    for (float x : {0.0f, 0.5f, 1.0f, 1.5f}) {
        go->transform()->SetPosition({x, 2, 0});
        engine.Tick(0.25f);
    }
    ASSERT_GE(trail->points().size(), 3u);
    std::vector<BillboardVertex> out(5);  // appended after what is there
    const int n = trail->BuildQuads({0, 0, 1}, Color{1, 0.5f, 0.25f, 0.8f}, out);
    // BuildQuads returns the number of vertices it appended, six to a quad. With four points kept,
    // n would be 18 and out would hold 23.
    EXPECT_EQ(n % 6, 0);
    ASSERT_EQ(int(out.size()), 5 + n);
    const std::size_t segments = std::size_t(n / 6);
    EXPECT_EQ(segments, trail->points().size() - 1) << "the last point sits on the object: no quad to it";
    for (std::size_t s = 0; s < segments; ++s) {
        const TrailRenderer::Point& p = trail->points()[s];
        // Skips the five vertices that were there before, then six for each earlier segment:
        // segment 1 starts at out[11].
        const BillboardVertex& v = out[5 + s * 6];  // the first corner, at the older end
        // Across the view (seen along z, the ribbon spreads in y), half the width at that age.
        const float half = 0.4f * (1 - p.age / 1.0f) * 0.5f;
        // A point 0.5 s old has width 0.4 * 0.5 = 0.2, so its corner lies 0.1 from the line, at y
        // 1.9 or 2.1. The absolute value accepts either side, since which edge comes first does
        // not matter here.
        EXPECT_NEAR(std::fabs(v.position.y - 2), half, 1e-4f) << s;
        EXPECT_NEAR(v.position.z, 0, 1e-5f);
        // Age scales the alpha that was passed in rather than replacing it: at 0.5 s, 0.8 becomes
        // 0.4. The other channels stay as given, which the green check stands for.
        EXPECT_NEAR(v.color.a, 0.8f * (1 - p.age), 1e-4f) << s;
        EXPECT_FLOAT_EQ(v.color.g, 0.5f);
    }
    // Seen along its own direction it has no width: nothing is appended.
    std::vector<BillboardVertex> none;
    // The points run along x, so a view along x is parallel to every segment and leaves no
    // sideways direction to spread the ribbon in.
    EXPECT_EQ(trail->BuildQuads({1, 0, 0}, Color::white(), none), 0);
    EXPECT_TRUE(none.empty());
}

TEST_F(DrawData, EveryParticleIsAQuadFacingTheCameraFadingOverItsLastThirdOfLife) {
    GameObject* go = scene.CreateGameObject("Burst");
    go->transform()->SetPosition({1, 2, 3});
    auto* ps = go->AddComponent<ParticleSystem>();
    // Without looping and with a rate of zero, the burst is the only source of particles, so the
    // count can be checked exactly.
    ps->looping = false;
    ps->rateOverTime = 0;
    ps->burstCount = 3;
    ps->startSpeed = 0;
    ps->startSize = 0.5f;
    ps->startLifetime = 1.0f;
    ps->startColor = {0.2f, 0.4f, 0.6f, 1};
    ps->Simulate(0.01f);  // the burst
    // The burst step must not age the particles it makes. If its 0.01 s counted, 0.19 s would be
    // left and the alpha would be 0.633, outside the tolerance around 0.667 below.
    ps->Simulate(0.8f);   // 0.2 s left of 1: faded to two thirds
    ASSERT_EQ(ps->particleCount(), 3);
    std::vector<BillboardVertex> out;
    // The corners are offset from the centre along these two vectors only, so the quad spreads in
    // z and y and has no extent in x.
    const Vector3 right{0, 0, 1}, up{0, 1, 0};  // a camera looking along -x
    ASSERT_EQ(ps->BuildQuads(right, up, out), 18);
    for (int q = 0; q < 3; ++q) {
        // Both start far beyond any real position, on the wrong side, so the first vertex replaces
        // them and they end as the quad's bounding box.
        Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
        for (int k = 0; k < 6; ++k) {
            const BillboardVertex& v = out[std::size_t(q * 6 + k)];
            lo = Vector3::Min(lo, v.position);
            hi = Vector3::Max(hi, v.position);
            // The fade is the remaining life over the last 0.3 s: 0.2 / 0.3, about 0.667.
            EXPECT_NEAR(v.color.a, 0.2f / 0.3f, 1e-3f);
            EXPECT_FLOAT_EQ(v.color.b, 0.6f);
        }
        EXPECT_NEAR(hi.x - lo.x, 0, 1e-5f) << "flat toward the camera";
        EXPECT_NEAR(hi.y - lo.y, 0.5f, 1e-5f);
        EXPECT_NEAR(hi.z - lo.z, 0.5f, 1e-5f);
        // With a start speed of zero the particles stay at the object, whose z is 3, so the quad
        // must be centred there.
        EXPECT_NEAR((hi.z + lo.z) / 2, 3, 1e-4f);
    }
}

TEST_F(DrawData, ParticlesStartInsideTheirBoxAndAtThePointWithoutOne) {
    GameObject* go = scene.CreateGameObject("Fireflies");
    go->transform()->SetPosition({0, 5, 0});
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->looping = false;
    ps->rateOverTime = 0;
    ps->burstCount = 200;
    // Room for the whole burst, so that a lower cap cannot cut the 200 particles expected below.
    ps->maxParticles = 200;
    ps->startSpeed = 0;
    // These are half extents around the object. At (0, 5, 0) they allow x from -4 to 4, y from 4
    // to 6 and a depth of 1 in z.
    ps->shapeBox = {4, 1, 0.5f};
    // A fixed seed repeats the same positions on each run, so the spread check below cannot pass
    // one time and fail the next.
    ps->randomSeed = 3;
    ps->Simulate(0.01f);
    ASSERT_EQ(ps->particleCount(), 200);
    Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (const auto& p : ps->particles()) {
        lo = Vector3::Min(lo, p.position);
        hi = Vector3::Max(hi, p.position);
    }
    EXPECT_GE(lo.x, -4.0f);
    EXPECT_LE(hi.x, 4.0f);
    // The box is 8 wide. Asking for more than 6 catches particles bunched in the middle, which the
    // range checks alone would let through.
    EXPECT_GT(hi.x - lo.x, 6.0f) << "spread over the box";
    EXPECT_GE(lo.y, 4.0f);
    EXPECT_LE(hi.y, 6.0f);
    EXPECT_LE(hi.z - lo.z, 1.0f);
}

TEST_F(DrawData, TheGraphicsSystemListsWhatIsEnabledInTheOrderItWasEnabled) {
    GraphicsSystem& g = GraphicsSystem::Of(engine);
    GameObject* a = scene.CreateGameObject("A");
    GameObject* b = scene.CreateGameObject("B");
    auto* key = a->AddComponent<Light>();
    auto* rim = b->AddComponent<Light>();
    auto* outline = b->AddComponent<Outline>();
    auto* sky = a->AddComponent<Sky>();
    auto* ps = b->AddComponent<ParticleSystem>();
    // No tick has run yet: adding a component is enough to put it in its list.
    EXPECT_EQ(g.lights.All(), (std::vector<Light*>{key, rim}));
    EXPECT_EQ(g.outlines.All(), (std::vector<Outline*>{outline}));
    EXPECT_EQ(g.skies.All(), (std::vector<Sky*>{sky}));
    EXPECT_EQ(g.particleSystems.All(), (std::vector<ParticleSystem*>{ps}));
    key->SetEnabled(false);
    // Switching the object off takes out all its listed components at once, here the second light,
    // the outline and the particle system, while the first light leaves through its own switch.
    b->SetActive(false);
    EXPECT_EQ(g.lights.All(), (std::vector<Light*>{}));
    EXPECT_TRUE(g.outlines.empty());
    EXPECT_TRUE(g.particleSystems.empty());
    // The order of these two calls matters. A component that comes back goes to the end of its
    // list, so waking B first would give rim before key.
    key->SetEnabled(true);
    b->SetActive(true);
    EXPECT_EQ(g.lights.All(), (std::vector<Light*>{key, rim}));
    engine.Destroy(a);
    // The lists are read only after a tick, so nothing is asked of them between the Destroy call
    // and that tick.
    engine.Tick(0.01f);
    EXPECT_EQ(g.lights.All(), (std::vector<Light*>{rim}));
    EXPECT_TRUE(g.skies.empty());
}

TEST_F(DrawData, AnOutlineShowsItsLookOnlyWhileItIsEnabled) {
    GameObject* fly = scene.CreateGameObject("Fly");
    auto* outline = fly->AddComponent<Outline>();
    GameObject* wrap = scene.CreateGameObject("Wrap", fly->transform());
    // The component sits on Fly and switches Wrap, its child. Fly stays active throughout, so
    // ticks still reach the component while Wrap is off and it can switch Wrap on again.
    auto* shows = fly->AddComponent<OutlineShows>();
    shows->target = wrap;
    outline->SetEnabled(false);
    engine.Tick(0.02f);
    EXPECT_FALSE(wrap->activeSelf());
    outline->SetEnabled(true);
    engine.Tick(0.02f);
    EXPECT_TRUE(wrap->activeSelf());
    // Off a second time, to show that the look follows the outline both ways and not just from its
    // first state.
    outline->SetEnabled(false);
    engine.Tick(0.02f);
    EXPECT_FALSE(wrap->activeSelf());
}

TEST_F(DrawData, AMaterialKnowsItsShaderFromTheMomentItIsSet) {
    struct Case {
        const char* name;
        bool known;
        Material::ShaderKind kind;
        bool blended;
    };
    const Case cases[] = {{"Lit", true, Material::ShaderKind::Lit, false},
                          {"Unlit", true, Material::ShaderKind::Unlit, false},
                          {"Varied", true, Material::ShaderKind::Varied, false},
                          {"Transparent", true, Material::ShaderKind::Transparent, true},
                          {"Shadow", true, Material::ShaderKind::Shadow, true},
                          {"Glow", true, Material::ShaderKind::Glow, true},
                          {"lit", false, Material::ShaderKind::Unlit, false},
                          {"", false, Material::ShaderKind::Unlit, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Material m(Color{1, 1, 1, 1});
        // Gives a refused name a known shader to keep. "lit" differs from "Lit" only by case, is
        // refused, and must leave Unlit in place.
        m.SetShader(Material::ShaderKind::Unlit);
        EXPECT_EQ(m.SetShader(c.name), c.known);
        EXPECT_EQ(m.shaderKind(), c.kind) << "an unknown name keeps the shader";
        // The colour is opaque here, so blending can come only from the shader.
        EXPECT_EQ(m.blended(), c.blended);
        if (c.known) EXPECT_EQ(m.shader(), c.name);
    }
    Material faded(Color{1, 1, 1, 0.5f});
    EXPECT_TRUE(faded.blended()) << "a colour with alpha below 1 blends under any shader";
    // The name holds a colour, then a shader after the bar. The last two hex digits are alpha: 40
    // is 64 / 255, about a quarter.
    auto glow = AssetLibrary::FindMaterial("color:#FFFFFF40|Glow");
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->shaderKind(), Material::ShaderKind::Glow);
    // An unknown shader makes the whole name fail; no material with a fallback shader is returned.
    EXPECT_EQ(AssetLibrary::FindMaterial("color:#FFFFFF|Sparkle"), nullptr);
}

}  // namespace
