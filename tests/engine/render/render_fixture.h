#pragma once
// An engine with an offscreen OpenGL context and the renderer drawing into it, and helpers that
// build the small scenes the render tests draw. Without an EGL device the tests skip.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/light.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh_filter.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/primitives.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/offscreen_gl.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/source_dir.h"

namespace sg::test {

// One context of each API for the whole test binary (made on first use): making and dropping
// EGL displays per test is slow. The one returned is made current.
inline OffscreenGl* SharedContext(OffscreenGl::Api api, std::string& reason) {
    struct Made {
        std::unique_ptr<OffscreenGl> gl;
        std::string why;
        bool tried = false;
    };
    static Made made[2];
    Made& m = made[api == OffscreenGl::Api::Es30 ? 1 : 0];
    if (!m.tried) {
        m.tried = true;
        m.gl = OffscreenGl::Create(api, &m.why);
    }
    reason = m.why;
    if (m.gl) m.gl->MakeCurrent();
    return m.gl.get();
}
inline OffscreenGl* SharedContext(std::string& reason) {
    return SharedContext(OffscreenGl::Api::Core33, reason);
}
inline const char* ApiName(OffscreenGl::Api api) {
    return api == OffscreenGl::Api::Es30 ? "Es30" : "Core33";
}

#define SG_REQUIRE_GL()                                                             \
    do {                                                                            \
        if (!gl) GTEST_SKIP() << "no EGL device to render offscreen: " << glReason; \
    } while (0)

class RenderFixture : public ::testing::Test {
protected:
    // 180 x 320 pixels: a phone's shape, small enough to compare quickly.
    static constexpr int kWidth = 180;
    static constexpr int kHeight = 320;

    RenderFixture() : scene(engine.CreateScene("render")) {
        engine.screenWidth = kWidth;
        engine.screenHeight = kHeight;
    }
    // The kind of context the test draws on.
    virtual OffscreenGl::Api ContextApi() const { return OffscreenGl::Api::Core33; }
    void SetUp() override {
        gl = SharedContext(ContextApi(), glReason);
        if (!gl) return;
        GlRenderer::Options options;
        options.contentDir = SourceDir() / "content";
        options.target = GlRenderer::Target::Offscreen;
        renderer = &engine.AddSystem<GlRenderer>(options);
    }

    // A camera at (0, 0, -10) looking along +z at the origin, showing 5 units up and down.
    Camera* MakeCamera(Color background = {0.55f, 0.75f, 0.90f, 1}) {
        GameObject* g = scene.CreateGameObject("Camera");
        g->tag = "MainCamera";
        g->transform()->SetPosition({0, 0, -10});
        auto* c = g->AddComponent<Camera>();
        c->fieldOfView = 53.13f;
        c->backgroundColor = background;
        return c;
    }
    Light* MakeLight(Vector3 euler = {50, -30, 0}) {
        GameObject* g = scene.CreateGameObject("Light");
        g->transform()->SetEulerAngles(euler);
        return g->AddComponent<Light>();
    }
    MeshRenderer* MakeMesh(const std::string& name, std::shared_ptr<Mesh> mesh, Vector3 position, Color color,
                           const std::string& shader = "Lit", Vector3 scale = {1, 1, 1}) {
        GameObject* g = scene.CreateGameObject(name);
        g->transform()->SetPosition(position);
        g->transform()->SetLocalScale(scale);
        g->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
        auto* r = g->AddComponent<MeshRenderer>();
        auto m = std::make_shared<Material>(color, name);
        m->SetShader(shader);
        r->SetSharedMaterial(m);
        return r;
    }
    // A canvas in pixels (scale factor 1).
    Canvas* MakeCanvas(const std::string& name = "Canvas") {
        GameObject* g = scene.CreateGameObject(name);
        g->AddComponent<RectTransform>();
        auto* c = g->AddComponent<Canvas>();
        c->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
        return c;
    }
    // An element anchored and pivoted at its parent's lower-left corner.
    GameObject* MakeElement(const std::string& name, Transform* parent, Vector2 position, Vector2 size) {
        GameObject* g = scene.CreateGameObject(name, parent);
        auto* rt = g->AddComponent<RectTransform>();
        rt->SetAnchors({0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        return g;
    }
    Image* MakeImage(const std::string& name, Transform* parent, Vector2 position, Vector2 size,
                     Color color) {
        auto* image = MakeElement(name, parent, position, size)->AddComponent<Image>();
        image->color = color;
        return image;
    }

    // Runs frames and reads the last one back.
    PixelImage Frame(int frames = 1) {
        engine.Run(frames, 1.0f / 60.0f);
        return renderer->ReadFrame();
    }
    // A pixel of a frame, x from the left and y from the bottom (the engine's screen points).
    static Color PixelAt(const PixelImage& image, int x, int y) {
        const std::uint8_t* p = image.At(x, image.height - 1 - y);
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    }

    Engine engine;
    Scene& scene;
    OffscreenGl* gl = nullptr;
    std::string glReason;
    GlRenderer* renderer = nullptr;
};

}  // namespace sg::test
