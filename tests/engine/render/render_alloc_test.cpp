// Once a scene has been drawn a few frames, drawing it allocates nothing: meshes, outlines,
// transparency, particles, trails and every kind of UI element. This binary counts allocations with
// the shared counting operator new.
#include <gtest/gtest.h>

#include "engine/graphics/outline.h"
#include "engine/graphics/particle_system.h"
#include "engine/graphics/trail_renderer.h"
#include "engine/ui/rich_label.h"
#include "tests/engine/render/render_fixture.h"
#include "tests/support/alloc_counter.h"

using namespace sg;
using namespace sg::test;

namespace {

// Moves in a circle, so that its trail keeps recording points.
class Circler : public Component {
public:
    float angle = 0;
    void Update() override {
        // At 0.1 radians a frame a full turn takes about 63 frames, and each step moves the object
        // about 0.2 units.
        angle += 0.1f;
        transform()->SetPosition({std::cos(angle) * 2, std::sin(angle) * 2, 0});
    }
};

class RenderAllocation : public RenderFixture, public ::testing::WithParamInterface<OffscreenGl::Api> {
protected:
    // SetUp of the base class calls this, so the context follows the test's parameter.
    OffscreenGl::Api ContextApi() const override { return GetParam(); }
};

TEST_P(RenderAllocation, AWarmFrameAllocatesNothing) {
    SG_REQUIRE_GL();
    MakeCamera();
    MakeLight();
    MakeMesh("Lit", Primitives::Sphere(), {-1, 0, 0}, Color::green());
    MakeMesh("Strand", Primitives::Cube(), {0, 0, -1}, {1, 1, 1, 0.5f}, "Transparent", {4, 0.1f, 0.1f});
    MakeMesh("Caught", Primitives::Cube(), {1, 1, 0}, Color::black())->gameObject()->AddComponent<Outline>();
    GameObject* mover = scene.CreateGameObject("Mover");
    mover->AddComponent<Circler>();
    auto* trail = mover->AddComponent<TrailRenderer>();
    trail->SetSharedMaterial(std::make_shared<Material>(Color::white()));
    // 0.3 seconds are 18 frames at 60 a second, so old points expire during both the warm-up and
    // the measurement.
    trail->time = 0.3f;
    auto* ps = scene.CreateGameObject("Sparks")->AddComponent<ParticleSystem>();
    // 60 particles a second living 0.5 seconds settle at about 30 alive.
    ps->rateOverTime = 60;
    ps->startLifetime = 0.5f;
    Canvas* canvas = MakeCanvas();
    auto* panel = MakeImage("Panel", canvas->transform(), {10, 250}, {160, 60}, Color::white());
    panel->sprite = "panel";
    panel->type = Image::Type::Sliced;
    auto* fill = MakeImage("Fill", canvas->transform(), {10, 10}, {50, 50}, Color::white());
    fill->type = Image::Type::Filled;
    auto* label = MakeElement("Label", canvas->transform(), {70, 10}, {100, 50})->AddComponent<RichLabel>();
    label->text = "12 <sprite=1>";
    label->spriteSheet = "emoji";

    // Two seconds, longer than the trail's and the particles' lifetimes, so births and deaths
    // balance and buffers reach their working size before counting starts.
    engine.Run(120, 1.0f / 60.0f);
    const long before = static_cast<long>(sg::test::AllocationCount());
    const auto growthBefore = renderer->stats().growthEvents;
    for (int i = 0; i < 60; ++i) {
        // Runs through 0, 0.1 up to 0.9 and starts again, so the filled image's shape changes
        // every frame and an unchanged canvas cannot hide an allocation.
        fill->fillAmount = float(i % 10) / 10.0f;
        engine.Tick(1.0f / 60.0f);
    }
    EXPECT_EQ(static_cast<long>(sg::test::AllocationCount()) - before, 0);
    // Checked apart from the allocation count, using the renderer's own record of growth.
    EXPECT_EQ(renderer->stats().growthEvents, growthBefore);
    // A frame that draws nothing would also allocate nothing; this proves that the scene was
    // really drawn.
    EXPECT_GT(renderer->stats().drawCalls, 5);
}

INSTANTIATE_TEST_SUITE_P(Contexts, RenderAllocation,
                         ::testing::Values(OffscreenGl::Api::Core33, OffscreenGl::Api::Es30),
                         [](const ::testing::TestParamInfo<OffscreenGl::Api>& info) {
                             return std::string(ApiName(info.param));
                         });

}  // namespace
