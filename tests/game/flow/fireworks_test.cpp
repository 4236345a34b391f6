// The fireworks of a win: every particle system under them, the one on their own object included,
// stays still until the level is won.
#include <gtest/gtest.h>

#include "engine/graphics/particle_system.h"
#include "engine/graphics/register_components.h"
#include "game/flow/salut_win.h"
#include "tests/support/temp_dir.h"
#include "tests/game/flow/flow_fixture.h"

namespace sg::test {
namespace {

TEST(Fireworks, StayStillUntilTheWinThenAllPlay) {
    sg::RegisterGraphicsComponents();
    sg::test::TempDir dir;
    FlowScene s(dir.Path());
    sg::ParticleSystem* own = nullptr;
    sg::ParticleSystem* child = nullptr;
    {
        sg::Engine::Construction batch(s.engine);
        sg::GameObject* salut = s.engine.activeScene()->CreateGameObject("Salut");
        own = salut->AddComponent<sg::ParticleSystem>();  // authored to play on awake
        salut->AddComponent<silkgrove::SalutWin>();
        child = s.engine.activeScene()->CreateGameObject("Burst", salut->transform())->AddComponent<sg::ParticleSystem>();
        batch.Finish();
    }
    s.Frames(30);
    EXPECT_FALSE(own->isPlaying()) << "the system on the fireworks' own object runs before the win";
    EXPECT_TRUE(own->particles().empty());
    EXPECT_FALSE(child->gameObject()->activeSelf());
    s.Tap();
    s.game->Win();
    s.Frames(5);
    EXPECT_TRUE(own->isPlaying());
    EXPECT_TRUE(child->isPlaying());
}

}  // namespace
}  // namespace sg::test
