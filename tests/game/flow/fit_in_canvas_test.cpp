// A result panel laid out for a portrait screen fits a landscape one, and is left alone where it
// fits already.
#include "game/flow/fit_in_canvas.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace sg::test {
namespace {

TEST(FitInCanvas, ShrinksTheBlockToTheCanvasOnEveryScreenShape) {
    sg::Engine engine;
    engine.screenWidth = 1080;
    engine.screenHeight = 1920;
    sg::Scene& scene = engine.CreateScene("level");
    sg::Engine::Construction batch(engine);
    sg::GameObject* root = scene.CreateGameObject("Result");
    root->AddComponent<sg::RectTransform>();
    auto* canvas = root->AddComponent<sg::Canvas>();  // 1080 x 1920 units, matching halfway
    auto* content = scene.CreateGameObject("Content", root->transform())->AddComponent<sg::RectTransform>();
    content->SetAnchors({0, 0}, {1, 1});
    content->SetSizeDelta({0, 0});
    auto* fit = content->gameObject()->AddComponent<silkgrove::FitInCanvas>();
    fit->designSize = {900, 1240};
    fit->margin = 0.05f;
    batch.Finish();
    engine.Tick(1 / 60.f);
    EXPECT_FLOAT_EQ(content->localScale().x, 1.0f) << "a portrait screen has room";

    struct Row {
        int width, height;
    };
    for (const Row r : {Row{1920, 1080}, Row{2400, 1080}, Row{1280, 720}, Row{800, 1280}}) {
        SCOPED_TRACE(std::to_string(r.width) + "x" + std::to_string(r.height));
        engine.screenWidth = r.width;
        engine.screenHeight = r.height;
        engine.Tick(1 / 60.f);
        canvas->UpdateLayout();
        const float units = canvas->scaleFactor();
        const float h = r.height / units * 0.9f, w = r.width / units * 0.9f;
        const float s = content->localScale().x;
        EXPECT_LE(s, 1.0f);
        EXPECT_LE(1240 * s, h + 0.5f);
        EXPECT_LE(900 * s, w + 0.5f);
        // As large as fits: one of the two sides meets its limit, unless nothing had to shrink.
        if (s < 1.0f) EXPECT_TRUE(std::abs(1240 * s - h) < 0.5f || std::abs(900 * s - w) < 0.5f);
        EXPECT_FLOAT_EQ(content->localScale().y, s);
    }
}

}  // namespace
}  // namespace sg::test
