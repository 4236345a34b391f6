#pragma once
// The kit's showcase driver: each member of the kit is one entry that a key triggers (the legend
// on screen lists them) and that an automatic demo triggers in turn, one every `demoStep`
// seconds, so that a run without input shows every member too. The player's view zone walks to
// and fro through the passer-by zones meanwhile.
#include <string_view>

#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "foundation/core/abstract_behaviour.h"
#include "foundation/core/scene_state.h"
#include "foundation/kit/bullets.h"
#include "foundation/kit/clock_timer.h"
#include "foundation/kit/cubes.h"
#include "foundation/kit/effects.h"
#include "foundation/kit/hint_overlays.h"
#include "foundation/kit/passers.h"
#include "foundation/kit/small_kinds.h"
#include "foundation/kit/texts.h"
#include "foundation/kit/win_coin_manager.h"

namespace Foundation {

class KitShowcase : public AbstractBehaviour, public IOnUpdate {
public:
    static constexpr std::string_view kTypeName = "KitShowcase";
    // The members, in demo order; each has a key (the legend).
    static constexpr int kMemberCount = 18;
    static const char* MemberKey(int member);
    static const char* MemberName(int member);

    // Seconds of game time between two members of the automatic demo; 0 switches it off.
    float demoStep = 0.5f;
    // The player's view zone and how far it walks from its start along x (world units).
    sg::Ref<sg::Transform> playerView;
    float walkWidth = 12.0f;
    // Authored: where projectiles start and what they aim at.
    sg::Ref<sg::Transform> launcher;
    sg::Ref<sg::Transform> aim;
    sg::Ref<sg::Text> legend;

    sg::Ref<ISceneState> sceneState;
    sg::Ref<IWinCoinManager> winCoinManager;
    sg::Ref<IEffectManager> effectManager;
    sg::Ref<ITextManager> textManager;
    sg::Ref<IClockTimerManager> clockTimerManager;
    sg::Ref<IFireBoomManager> fireBoomManager;
    sg::Ref<IBulletManager> bulletManager;
    sg::Ref<IBullet2Manager> bullet2Manager;
    sg::Ref<ICubeManager> cubeManager;
    sg::Ref<IPasserManager> passerManager;
    sg::Ref<IDeadManager> deadManager;
    sg::Ref<ChoiceUIManager> choiceUI;
    sg::Ref<MoveTargetUIManager> moveTargetUI;
    sg::Ref<Move8UIManager> move8UI;
    sg::Ref<MoveUIManager> moveUI;
    sg::Ref<OneTapUIManager> oneTapUI;
    sg::Ref<TwoTapUIManager> twoTapUI;
    sg::Ref<TapTargetUIManager> tapTargetUI;
    sg::Ref<TapUIManager> tapUI;

    // How often each member ran.
    int triggered[kMemberCount] = {};

    // Runs member `member` (0 .. kMemberCount - 1) once.
    void Trigger(int member);
    void Do(float timeDelta) override;

    void Fields(sg::FieldVisitor& v) override;
    void Inject(sg::Injector& in) override;
    void Start() override;
    void OnEnable() override;

private:
    // Seconds of game time until the demo's next member, and since the view zone began to walk.
    float untilNext = 0.0f;
    int nextMember = 0;
    float walkTime = 0.0f;
    // The view zone's world position at the start, world units.
    sg::Vector3 walkStart;
    sg::Ref<IClockTimer> clock;
    int cubeLevel = 1;
    bool allRan = false;
};

}  // namespace Foundation
