// The game's name on the loading cover fades with the cover.
#include "game/flow/match_alpha.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace sg::test {
namespace {

// A title on the loading cover: as opaque as the cover, times its own authored alpha.
TEST(MatchAlpha, FollowsTheSourcesAlphaTimesItsOwn) {
    sg::Engine engine;
    sg::Scene& scene = engine.CreateScene("start");
    sg::Engine::Construction batch(engine);
    sg::GameObject* cover = scene.CreateGameObject("Cover");
    cover->AddComponent<sg::RectTransform>();
    auto* image = cover->AddComponent<sg::Image>();
    image->color.a = 0.0f;
    sg::GameObject* title = scene.CreateGameObject("Title", cover->transform());
    title->AddComponent<sg::RectTransform>();
    auto* text = title->AddComponent<sg::Text>();
    text->color.a = 0.8f;
    auto* match = title->AddComponent<silkgrove::MatchAlpha>();
    match->source.Reset(image);
    batch.Finish();
    EXPECT_FLOAT_EQ(text->color.a, 0.0f);
    for (float a : {0.5f, 1.0f, 0.25f}) {
        image->color.a = a;
        engine.Tick(1 / 60.f);
        EXPECT_FLOAT_EQ(text->color.a, 0.8f * a);
    }
}

}  // namespace
}  // namespace sg::test
