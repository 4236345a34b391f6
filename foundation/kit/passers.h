#pragma once
// Passers-by: pooled little figures around the player. Runners cross from spawn zone to spawn
// zone, walkers stroll inside a walking zone; zones spawn them when the player's view zone
// touches them, at most once every SEC_BETTWIN_CREATE seconds of real time. Passers out of sight
// long enough go back to their pool. BigBoom kills the passers within its radius, leaves dead
// bodies, stops walking zones and pays a coin per victim. ListPasser holds exactly the passers in
// play: every way back to the pool goes through PasserManager::Del.
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/di/pool.h"
#include "engine/graphics/animator.h"
#include "engine/graphics/visibility_handler.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision_events.h"
#include "engine/tween/sequence.h"
#include "foundation/core/abstract_behaviour.h"
#include "foundation/core/abstract_service.h"
#include "foundation/core/scene_state.h"
#include "foundation/data/data_main_manager_interface.h"
#include "foundation/kit/kit_set.h"
#include "foundation/kit/kit_pooled.h"
#include "foundation/kit/pool_installer.h"
#include "foundation/kit/small_kinds.h"
#include "foundation/kit/win_coin_manager.h"

namespace Foundation {

class ZonaPasser;
class ZonaPasserWalk;
class IPasserManager;

class AbstractPasser : public KitPooled {
public:
    class Factory : public sg::MemoryPool<AbstractPasser> {};
    virtual void Run(ZonaPasser* fromZP, ZonaPasser* toZP) = 0;
    virtual void Walk(ZonaPasserWalk* ZPW) = 0;
};

class Passer : public AbstractPasser, public IOnUpdate {
public:
    static constexpr std::string_view kTypeName = "Passer";
    enum class Doing : int { stand = 10, walk = 20, run = 30 };
    enum class Bonus : int { not_ = 0, sword = 1, spear = 2, axe = 3 };

    // Speeds in world units per second of game time; the running and walking speed of one use
    // are drawn between the bounds when it is handed out.
    float SPEED_RUN_MIN = 5.0f, SPEED_RUN_MAX = 9.0f;
    float SPEED_RUN = 0.0f;
    float SPEED_WALK_MIN = 1.0f, SPEED_WALK_MAX = 3.0f;
    float SPEED_WALK = 0.0f;
    sg::Ref<ISceneState> sceneState;
    // Every way back to the pool goes through the service, so that its set stays exact.
    sg::Ref<IPasserManager> passerManager;
    int COUNT_ANIM_STAND = 4, COUNT_ANIM_WALK = 1, COUNT_ANIM_WALKSHIT = 1, COUNT_ANIM_RUN = 6;
    sg::Ref<sg::GameObject> sablonSword, sablonSpear, sablonAxe, sablonShit;
    sg::Ref<sg::GameObject> Bonus1;
    sg::Ref<sg::GameObject> BonusShit;
    Bonus bonus = Bonus::not_;
    bool isBonusShit = false;
    Doing doing = Doing::stand;
    bool isDoingRun = false, isDoingWalk = false;
    std::vector<sg::Ref<sg::GameObject>> ModelS;
    sg::Ref<sg::Animator> passer_animator;
    sg::Ref<ZonaPasser> I_TO_ZonaPasser;
    sg::Ref<ZonaPasserWalk> I_ZonaPasserWalk;
    sg::Vector3 pointFinish;

    void Dispose() override;
    void Run(ZonaPasser* fromZP, ZonaPasser* toZP) override;
    void Walk(ZonaPasserWalk* ZPW) override;
    void Do(float timeDelta) override;

    void Fields(sg::FieldVisitor& v) override;
    void Inject(sg::Injector& in) override;
    void Awake() override;
    void OnEnable() override;

private:
    void Face(sg::Vector3 point);
    void ChooseAnim();
    void ShowItems(bool show);
    void SetAnim(std::string_view name, int value);
};

// On the passer's visible body: gives the passer back once it has been out of every camera's
// view for SEC_FOR_DEL seconds (and not before SEC_FOR_DEL seconds after it was handed out).
class Passer_look : public AbstractBehaviour, public sg::IVisibilityHandler {
public:
    static constexpr std::string_view kTypeName = "Passer_look";
    // Seconds of game time.
    float SEC_FOR_DEL = 10.0f;
    sg::Ref<Passer> passer;
    sg::Ref<IPasserManager> passerManager;
    bool isVisible = false;
    bool isCanDel = false;
    sg::Sequence mySequence;

    void OnBecameVisible() override { isVisible = true; }
    void OnBecameInvisible() override;

    void Fields(sg::FieldVisitor& v) override { v.Field("SEC_FOR_DEL", SEC_FOR_DEL).Min(0); }
    void Inject(sg::Injector& in) override { in.Require(passerManager); }
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void FirstTimer();
    void TryRemove();
};

// A spawn zone for runners, on an object with a trigger collider.
class ZonaPasser : public AbstractBehaviour, public sg::ICollisionHandler {
public:
    static constexpr std::string_view kTypeName = "ZonaPasser";
    sg::Ref<IPasserManager> passerManager;
    std::vector<sg::Ref<ZonaPasser>> FriendZonaPasser;
    sg::Ref<ZonaPasser> Best_ZonaPasser;
    sg::Ref<sg::Transform> transformPlayer;
    sg::Vector3 posMin, posMax;
    bool isZonaEnd = false;
    // Seconds of real time between two spawns.
    float SEC_BETTWIN_CREATE = 20.0f;
    // Real time (UTC seconds) of the last spawn; 1 January 2001 at first.
    double LastCreatPasser = 978307200.0;

    // A random point of its box at y = 0.
    sg::Vector3 RandomPoint() const;
    void ChooseBest();
    void OnTriggerEnter(sg::Collider& other) override;

    void Fields(sg::FieldVisitor& v) override;
    void Inject(sg::Injector& in) override { in.Require(passerManager); }
    void Awake() override;
    void Start() override;
};

// A walking zone: the rectangle centred on its position, its local x scale along its right axis
// and its local z scale along its forward axis.
class ZonaPasserWalk : public AbstractBehaviour, public sg::ICollisionHandler {
public:
    static constexpr std::string_view kTypeName = "ZonaPasserWalk";
    sg::Ref<IPasserManager> passerManager;
    bool isZonaDead = false;
    // Seconds of real time between two spawns.
    float SEC_BETTWIN_CREATE = 20.0f;
    // Real time (UTC seconds) of the last spawn; 1 January 2001 at first.
    double LastCreatPasser = 978307200.0;

    sg::Vector3 RandomPoint() const;
    void OnTriggerEnter(sg::Collider& other) override;

    void Fields(sg::FieldVisitor& v) override;
    void Inject(sg::Injector& in) override { in.Require(passerManager); }
};

class PasserFactory : public PoolInstaller<AbstractPasser::Factory, 100> {
public:
    static constexpr std::string_view kTypeName = "PasserFactory";
};

class IPasserManager {
public:
    virtual ~IPasserManager() = default;
    virtual AbstractPasser* Creat() = 0;
    // Gives a passer in play back to its pool; one out of play is left alone.
    virtual void Del(AbstractPasser* passer) = 0;
    virtual void BigBoom(sg::Vector3 posMir) = 0;
};

class PasserManager : public AbstractService<IPasserManager>, public IPasserManager {
public:
    static constexpr std::string_view kTypeName = "PasserManager";
    // Radius of a blast, world units: the passer zones inside it are told.
    float RARIUS_VZRIVA = 10.0f;
    sg::Ref<AbstractPasser::Factory> passerFactory;
    sg::Ref<IDeadManager> deadManager;
    sg::Ref<IWinCoinManager> winCoinManager;
    sg::Ref<IDataMainManager> dataMainManager;
    sg::Collider* RaycastHitS[20] = {};
    std::int32_t intMask_ZonaPasser = 0;
    KitSet<AbstractPasser> ListPasser;

    AbstractPasser* Creat() override;
    void Del(AbstractPasser* passer) override;
    void BigBoom(sg::Vector3 posMir) override;

    void Fields(sg::FieldVisitor& v) override { v.Field("RARIUS_VZRIVA", RARIUS_VZRIVA).Min(0); }
    void Inject(sg::Injector& in) override;
    void Awake() override;
};

}  // namespace Foundation
