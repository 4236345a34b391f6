#pragma once
// The spider's root service: it ties the spider's components together. Every other spider
// component reaches the others through its public references, which it fills at creation with the
// first component of each type on its own object or below it.
#include "engine/core/object.h"
#include "foundation/core/abstract_service.h"
#include "game/flow/game_events.h"
#include "game/world/victim_carrier.h"

namespace silkgrove {

class GameManager;
class PL_Mesh;
class PL_Control;
class PL_Move;
class PL_Man;
class PL_Arrow;
class PL_CheckJump;
class PLDO_Jump;
class PL_EatVictim;
class PL_VictimHolder;
class PL_Data;

class PL_Main : public Foundation::AbstractService<PL_Main>,
                public IOnGameBegin,
                public IOnGameWin,
                public IOnGameLost,
                public IVictimCarrier {
public:
    static constexpr std::string_view kTypeName = "PL_Main";
    // Injected: the level's flow service.
    sg::Ref<GameManager> gameManager;

    // The spider's components, found at creation (not authored).
    sg::Ref<PL_Mesh> pl_Mesh;
    sg::Ref<PL_Control> pl_Control;
    sg::Ref<PL_Move> pl_Move;
    sg::Ref<PL_Man> pl_Man;
    sg::Ref<PL_Arrow> pl_Arrow;
    sg::Ref<PL_CheckJump> pl_CheckJump;
    sg::Ref<PLDO_Jump> pl_DoJump;
    sg::Ref<PL_EatVictim> plEatVictim;
    sg::Ref<PL_VictimHolder> plVictimHolder;
    sg::Ref<PL_Data> playerData;

    void Inject(sg::Injector& in) override;
    void Awake() override;
    void OnEnable() override;

    // Play began, was won or lost: the spider does nothing of its own on these.
    void Do() override;
    void Do(int nOldLevel) override;

    // What a growth zone asks of the spider walking into it (through its victim holder and its
    // web equipment; false and nothing without them).
    bool IsCarryingVictim() const override;
    void PlaceVictim() override;
    void UpgradeWeb() override;
};

}  // namespace silkgrove
