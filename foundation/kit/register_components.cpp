#include "foundation/kit/register_components.h"

#include "engine/core/registry.h"
#include "foundation/kit/clock_timer.h"
#include "foundation/kit/effects.h"
#include "foundation/kit/texts.h"
#include "foundation/kit/vibro_manager.h"
#include "foundation/kit/win_coin.h"
#include "foundation/kit/win_coin_manager.h"

namespace Foundation {

void RegisterFoundationKitComponents() {
    sg::ComponentRegistry::Register<VibroManager>();
    sg::ComponentRegistry::Register<WinCoin>();
    sg::ComponentRegistry::Register<WinCoinFactory>();
    sg::ComponentRegistry::Register<WinCoinManager>();
    sg::ComponentRegistry::Register<Effect_std>();
    sg::ComponentRegistry::Register<Effect_balloon>();
    sg::ComponentRegistry::Register<Effect_balloonUp>();
    sg::ComponentRegistry::Register<Effect_Pulj>();
    sg::ComponentRegistry::Register<Effect_magic>();
    sg::ComponentRegistry::Register<Effect_CanEat>();
    sg::ComponentRegistry::Register<EffectFactory>();
    sg::ComponentRegistry::Register<EffectManager>();
    sg::ComponentRegistry::Register<TextConfig>();
    sg::ComponentRegistry::Register<TextStd>();
    sg::ComponentRegistry::Register<TextFactory>();
    sg::ComponentRegistry::Register<TextManager>();
    sg::ComponentRegistry::Register<ClockTimer>();
    sg::ComponentRegistry::Register<ClockTimerFactory>();
    sg::ComponentRegistry::Register<ClockTimerManager>();
}

}  // namespace Foundation
