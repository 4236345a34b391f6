// One frame of a busy level drawn at 720 x 1280 by the OpenGL renderer, offscreen on whatever EGL
// offers (Mesa's software rasteriser on a machine without a GPU): a tree of 40 branches with
// leaves and flowers, the spider with eight swinging legs, ten flies with beating translucent
// wings (one outlined), thirty web strands, two particle bursts and a HUD of texts and images.
// The time includes glFinish, so the rasteriser's work counts. Also counts heap allocations per
// steady frame (they must be 0).
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include <epoxy/gl.h>

#include <memory>
#include <string>

#include "tests/support/alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/graphics/camera.h"
#include "game/meshes/game_meshes.h"
#include "engine/graphics/light.h"
#include "engine/graphics/mesh_filter.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/motion.h"
#include "engine/graphics/outline.h"
#include "engine/graphics/particle_system.h"
#include "engine/graphics/primitives.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/offscreen_gl.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_label.h"

namespace {

using namespace sg;

// The source tree's content folder. __FILE__ is relative to the build folder when the compiler
// was given relative paths (as ccache does under its base directory), so that is tried from the
// executable's place (build/<preset>/bench/) as well as from the working directory.
std::filesystem::path ContentDir() {
    // Going up twice from bench/render_bench.cpp leaves the root of the source tree.
    const std::filesystem::path source = std::filesystem::path(__FILE__).parent_path().parent_path();
    std::error_code ec;
    // An absolute path is returned without a check; a relative one must exist as seen from the
    // working directory.
    if (source.is_absolute() || std::filesystem::is_directory(source / "content", ec)) return source / "content";
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // For example, a source of ../.. and an executable in /src/build/release/bench give
        // /src/build/release/../../content, which is normalised to /src/content. This depends on
        // the executable lying exactly one folder below the build folder.
        const std::filesystem::path fromBuild = exe.parent_path().parent_path() / source / "content";
        if (std::filesystem::is_directory(fromBuild, ec)) return fromBuild.lexically_normal();
    }
    // Last resort: this path was not found from either place, and the caller is not told.
    return source / "content";
}

// The whole scene with its renderer. A GL context must be current before one is built, because the
// constructor already draws frames.
struct Level {
    Engine engine;
    Scene& scene;
    // Null until the end of the constructor, then refers to the system added to the engine.
    GlRenderer* renderer = nullptr;

    explicit Level(int samples) : scene(engine.CreateScene("bench")) {
        engine.screenWidth = 720;
        engine.screenHeight = 1280;
        GameObject* cam = scene.CreateGameObject("Camera");
        cam->tag = "MainCamera";
        // The camera sits at negative z, so a smaller z is nearer to it: flowers at -0.3, the
        // spider at -0.5, flies at -0.6, webs at -0.8 and the bursts at -1 lie in front of one
        // another.
        cam->transform()->SetPosition({0, 0, -18});
        cam->AddComponent<Camera>()->backgroundColor = {0.62f, 0.80f, 0.70f, 1};
        scene.CreateGameObject("Light")->AddComponent<Light>()->transform()->SetEulerAngles({40, -25, 0});
        // Each call makes a new material. Parts share one only where the pointer is kept, as with
        // bark, leaf, wing and web; every flower gets two of its own.
        auto mat = [](Color c, const char* shader = "Lit") {
            auto m = std::make_shared<Material>(c);
            m->SetShader(shader);
            return m;
        };
        // Position, angles and scale are local to the parent; with a null parent they are world
        // values. Returns the object so that callers can add children or components.
        auto part = [&](std::shared_ptr<Mesh> mesh, Transform* parent, Vector3 p, Vector3 e, Vector3 s,
                        std::vector<std::shared_ptr<Material>> m) {
            GameObject* g = scene.CreateGameObject("Part", parent);
            g->transform()->SetLocalPosition(p);
            g->transform()->SetLocalEulerAngles(e);
            g->transform()->SetLocalScale(s);
            g->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
            g->AddComponent<MeshRenderer>()->SetSharedMaterials(std::move(m));
            return g;
        };
        const auto bark = mat({0.48f, 0.31f, 0.18f, 1}), leaf = mat({0.32f, 0.66f, 0.26f, 1});
        for (int i = 0; i < 40; ++i) {
            const float a = float(i) * 37.0f;
            // Five columns 1.6 apart and eight rows 1.5 apart; i / 5 is an integer division that
            // gives the row.
            GameObject* b =
                part(GameMeshes::Branch(), nullptr, {float(i % 5) * 1.6f - 3.2f, float(i / 5) * 1.5f - 6, 0},
                     {0, 0, a}, {0.5f, 3, 0.5f}, {bark});
            // Leaves inherit the branch's scale of 0.5, 3, 0.5, and their own scale offsets it:
            // leaving rotation aside, 1.4 * 0.5 = 0.7 and 0.25 * 3 = 0.75. Their heights of 0.3,
            // 0.55 and 0.8 become 0.9, 1.65 and 2.4 along the branch.
            for (int k = 0; k < 3; ++k)
                part(GameMeshes::Leaf(), b->transform(), {0.3f, 0.3f + 0.25f * float(k), -0.1f},
                     {0, 0, -50.0f + 40 * k}, {1.4f, 0.25f, 1.4f}, {leaf});
        }
        for (int i = 0; i < 8; ++i)
            part(GameMeshes::Flower(), nullptr, {float(i) - 4, 5.5f, -0.3f}, {0, 0, 0}, {0.9f, 0.9f, 0.9f},
                 {mat({1, 0.55f, 0.75f, 1}), mat({1, 0.85f, 0.2f, 1})});
        GameObject* spider = part(GameMeshes::SpiderBody(), nullptr, {0, -2, -0.5f}, {-70, 0, 0}, {1, 1, 1},
                                  {mat({0.08f, 0.07f, 0.08f, 1}), mat({0.9f, 0.2f, 0.2f, 1})});
        // i / 2 is the pair and i % 2 the side. The first pair is turned by 20 and 160 degrees,
        // the last by 95 and 85; each pair adds up to 180, which mirrors the legs.
        for (int i = 0; i < 8; ++i) {
            GameObject* leg =
                part(GameMeshes::SpiderLeg(), spider->transform(), {0, 0, 0.15f - 0.1f * float(i / 2)},
                     {0, i % 2 ? 160.0f - 25 * float(i / 2) : 20.0f + 25 * float(i / 2), 0}, {1, 1, 1},
                     {mat({0.1f, 0.09f, 0.1f, 1})});
            // Opposite phases for the two legs of a pair, so they do not swing in step.
            leg->AddComponent<Swing>()->phase = float(i % 2) * 180;
        }
        // One translucent material for all twenty wings; the alpha of 0.6 goes with the
        // Transparent shader.
        const auto wing = mat({0.9f, 0.95f, 1, 0.6f}, "Transparent");
        for (int i = 0; i < 10; ++i) {
            GameObject* fly = part(
                GameMeshes::FlyBody(), nullptr, {float(i % 5) * 1.5f - 3, float(i / 5) * 3 - 1, -0.6f},
                {0, 30, 0}, {1.2f, 1.2f, 1.2f}, {mat({0.2f, 0.22f, 0.28f, 1}), mat({0.85f, 0.1f, 0.1f, 1})});
            // Only the first fly is outlined, so the outline's cost appears once per frame.
            if (i == 0) fly->AddComponent<Outline>();
            for (int s = 0; s < 2; ++s)
                part(GameMeshes::FlyWing(), fly->transform(), {0, 0.15f, 0}, {-90, 0, 105.0f + 35 * s},
                     {1, 1, 1}, {wing})
                    ->AddComponent<Swing>()
                    ->frequency = 14;
        }
        const auto web = mat({1, 1, 1, 0.6f}, "Transparent");
        // Long thin bars, each 0.4 higher and turned 13 degrees further than the one before. They
        // cross each other and the level behind them, which makes the rasteriser blend overlapping
        // layers.
        for (int i = 0; i < 30; ++i)
            part(Primitives::Cube(), nullptr, {0, float(i) * 0.4f - 6, -0.8f}, {0, 0, float(i) * 13},
                 {5, 0.04f, 0.04f}, {web});
        for (int i = 0; i < 2; ++i) {
            auto* ps = scene.CreateGameObject("Burst")->AddComponent<ParticleSystem>();
            ps->transform()->SetPosition({float(i) * 4 - 2, 3, -1});
            // With a rate of 80 and a lifetime of 1, each system settles at about 80 live
            // particles.
            ps->rateOverTime = 80;
            ps->startLifetime = 1;
            ps->startSize = 0.3f;
        }
        GameObject* c = scene.CreateGameObject("Canvas");
        c->AddComponent<RectTransform>();
        c->AddComponent<Canvas>();
        // The anchor is a fraction of the canvas and the position an offset from it: {0.5, 1} with
        // {0, -110} is 110 below the middle of the top edge.
        auto element = [&](Vector2 anchor, Vector2 pos, Vector2 size) {
            GameObject* g = scene.CreateGameObject("UI", c->transform());
            auto* rt = g->AddComponent<RectTransform>();
            rt->SetAnchors(anchor);
            rt->SetSizeDelta(size);
            rt->SetAnchoredPosition(pos);
            return g;
        };
        auto* panel = element({0.5f, 1}, {0, -110}, {700, 160})->AddComponent<Image>();
        panel->sprite = "panel";
        panel->type = Image::Type::Sliced;
        // Uses the same rectangle as the panel and is created after it, so the title lies on the
        // panel.
        auto* level = element({0.5f, 1}, {0, -110}, {700, 160})->AddComponent<Text>();
        level->text = "Level 20";
        level->fontSize = 72;
        auto* coins = element({1, 1}, {-200, -260}, {360, 90})->AddComponent<RichLabel>();
        coins->text = "1250 <sprite=5>";
        coins->spriteSheet = "emoji";
        coins->fontSize = 60;
        auto* ring = element({0.5f, 0}, {0, 300}, {260, 260})->AddComponent<Image>();
        ring->sprite = "joystick_ring";
        GlRenderer::Options options;
        options.contentDir = ContentDir();
        options.target = GlRenderer::Target::Offscreen;
        options.samples = samples;
        // Added once the scene and the screen size are in place.
        renderer = &engine.AddSystem<GlRenderer>(options);
        // Two seconds of warm-up, longer than a particle's lifetime, so the bursts are full and
        // first-use work is done before anything is counted.
        for (int i = 0; i < 120; ++i) Frame();
    }
    // Warm-up, allocation count and timing all go through this one method, so they measure the
    // same work.
    void Frame() {
        engine.Tick(1.0f / 60.0f);
        glFinish();
    }
};

void BM_RenderBusyLevel720x1280(benchmark::State& state) {
    bench::SeedRandomness(1);
    std::string reason;
    // Static, so the runs for all sample counts share one context, and it outlives each Level
    // whose renderer draws with it.
    static std::unique_ptr<OffscreenGl> gl = OffscreenGl::Create(&reason);
    if (!gl) {
        state.SkipWithError(("no EGL device: " + reason).c_str());
        return;
    }
    Level level(int(state.range(0)));
    constexpr int kCounted = 60;
    // Allocations are counted over 60 fixed frames before the timed loop, and the average is
    // worked out before any counter key is created, so the benchmark's own bookkeeping stays out
    // of it.
    const std::uint64_t allocs = sg::test::AllocationCount();
    for (int i = 0; i < kCounted; ++i) level.Frame();
    const double allocsPerFrame = static_cast<double>(sg::test::AllocationCount() - allocs) / kCounted;
    state.counters["allocs_per_frame"] = allocsPerFrame;
    for (auto _ : state) level.Frame();
    // Read while the level is still alive, after the last timed frame.
    const GlRenderer::Stats& s = level.renderer->stats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["triangles"] = s.triangles;
    state.counters["samples"] = s.samples;
    state.SetLabel(gl->Description());
}
// The argument: samples per pixel asked for (the renderer's default is 4; 1 draws without
// multisampling, for comparison). The "samples" counter is what the context gave: Mesa's
// software rasteriser gives 4 for 2.
BENCHMARK(BM_RenderBusyLevel720x1280)->Arg(4)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
