#pragma once
// Fireworks on a win: the particle systems on this object and its active descendants start
// switched off and are switched on and played, in the order found, when the level is won.
#include <vector>

#include "engine/core/object.h"
#include "engine/graphics/particle_system.h"
#include "foundation/core/abstract_behaviour.h"
#include "game/flow/game_events.h"
#include "game/flow/game_manager.h"

namespace silkgrove {

class SalutWin : public Foundation::AbstractBehaviour, public IOnGameWin {
public:
    static constexpr std::string_view kTypeName = "SalutWin";
    void Inject(sg::Injector& in) override { in.Require(gameManager); }
    void Awake() override;
    void OnEnable() override;
    void Do(int nOldLevel) override;

    const std::vector<sg::Ref<sg::ParticleSystem>>& Particles() const { return particleSystemS; }

private:
    sg::Ref<GameManager> gameManager;
    std::vector<sg::Ref<sg::ParticleSystem>> particleSystemS;
};

}  // namespace silkgrove
