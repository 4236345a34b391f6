/*
 * Makes the kit's component classes known to sg::ComponentRegistry, one Register call per concrete
 * class, grouped by kind. A typical pooled kind brings the pooled component, the installer that
 * owns its pool and the service that hands copies out; some add a configuration component.
 * Abstract bases such as AbstractPasser and interfaces such as IPasserManager have no call of
 * their own, and neither do pools such as AbstractPasser::Factory, which live as members inside
 * their installers.
 */
#include "foundation/kit/register_components.h"

#include "engine/core/registry.h"
#include "foundation/kit/bullets.h"
#include "foundation/kit/clock_timer.h"
#include "foundation/kit/cubes.h"
#include "foundation/kit/effects.h"
#include "foundation/kit/hint_overlays.h"
#include "foundation/kit/kit_showcase.h"
#include "foundation/kit/passers.h"
#include "foundation/kit/small_kinds.h"
#include "foundation/kit/texts.h"
#include "foundation/kit/vibro_manager.h"
#include "foundation/kit/win_coin.h"
#include "foundation/kit/win_coin_manager.h"

namespace Foundation {

// Registration names an exact class, so a class added to the kit needs its own line here; a line
// for its base does not cover it.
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
    // Sits on an asset object rather than on a label; TextManager refers to it through its
    // _textConfig field.
    sg::ComponentRegistry::Register<TextConfig>();
    sg::ComponentRegistry::Register<TextStd>();
    // The installer, not the pool itself: it binds the AbstractText::Factory it holds, then fills
    // it in Awake with poolSize copies of sablon, 100 unless authored otherwise.
    sg::ComponentRegistry::Register<TextFactory>();
    sg::ComponentRegistry::Register<TextManager>();
    sg::ComponentRegistry::Register<ClockTimer>();
    sg::ComponentRegistry::Register<ClockTimerFactory>();
    sg::ComponentRegistry::Register<ClockTimerManager>();
    sg::ComponentRegistry::Register<Dead>();
    sg::ComponentRegistry::Register<DeadFactory>();
    sg::ComponentRegistry::Register<DeadManager>();
    sg::ComponentRegistry::Register<KljksaConfig>();
    sg::ComponentRegistry::Register<Kljksa>();
    sg::ComponentRegistry::Register<KljksaFactory>();
    // Unlike DeadManager it keeps no set of what it handed out, since blots return by themselves
    // and its Del does nothing.
    sg::ComponentRegistry::Register<KljksaManager>();
    sg::ComponentRegistry::Register<FireBoom>();
    sg::ComponentRegistry::Register<FireBoomFactory>();
    sg::ComponentRegistry::Register<FireBoomManager>();
    // Derives from FireBoom but declares its own nested Factory, so bursts and standing fires draw
    // on separate pools, 5 and 80 copies by default.
    sg::ComponentRegistry::Register<FireStand>();
    sg::ComponentRegistry::Register<FireStandFactory>();
    sg::ComponentRegistry::Register<FireStandManager>();
    sg::ComponentRegistry::Register<EEEConfig>();
    sg::ComponentRegistry::Register<EEE>();
    sg::ComponentRegistry::Register<EEEFactory>();
    sg::ComponentRegistry::Register<EEEManager>();
    sg::ComponentRegistry::Register<TargetBullet>();
    sg::ComponentRegistry::Register<TargetBullet_fly>();
    sg::ComponentRegistry::Register<Bullet_granatomet>();
    sg::ComponentRegistry::Register<Bullet_oneMat>();
    sg::ComponentRegistry::Register<Bullet_moreMat>();
    sg::ComponentRegistry::Register<Bullet_moreMat_iskra>();
    sg::ComponentRegistry::Register<Bullet_strela>();
    sg::ComponentRegistry::Register<BulletFactory>();
    sg::ComponentRegistry::Register<BulletManager>();
    sg::ComponentRegistry::Register<Bullet2_std>();
    sg::ComponentRegistry::Register<Bullet2Factory>();
    sg::ComponentRegistry::Register<Bullet2Manager>();
    sg::ComponentRegistry::Register<CubeConfig>();
    sg::ComponentRegistry::Register<Cube>();
    sg::ComponentRegistry::Register<CubeFactory>();
    sg::ComponentRegistry::Register<CubeManager>();
    sg::ComponentRegistry::Register<Figur>();
    sg::ComponentRegistry::Register<FigurManager>();
    sg::ComponentRegistry::Register<EnemyManager>();
    sg::ComponentRegistry::Register<Passer>();
    // A separate component from Passer, because it reacts to visibility events on the visible
    // body; it needs IPasserManager injected.
    sg::ComponentRegistry::Register<Passer_look>();
    sg::ComponentRegistry::Register<ZonaPasser>();
    sg::ComponentRegistry::Register<ZonaPasserWalk>();
    sg::ComponentRegistry::Register<PasserFactory>();
    // Provides the IPasserManager that Passer_look and both zone kinds require at injection.
    sg::ComponentRegistry::Register<PasserManager>();
    sg::ComponentRegistry::Register<ChoiceUIManager>();
    sg::ComponentRegistry::Register<MoveTargetUIManager>();
    sg::ComponentRegistry::Register<Move8UIManager>();
    sg::ComponentRegistry::Register<MoveUIManager>();
    sg::ComponentRegistry::Register<TapUIManager>();
    sg::ComponentRegistry::Register<OneTapUIManager>();
    sg::ComponentRegistry::Register<TwoTapUIManager>();
    sg::ComponentRegistry::Register<TapTargetUIManager>();
    sg::ComponentRegistry::Register<KitShowcase>();
}

}  // namespace Foundation
