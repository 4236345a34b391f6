#pragma once
// Levelled cubes that are held, shot forward, merge with cubes of their own level into the next
// level and smash figures of their level for coins; the registries of figures and enemies with
// their count events. ListCube holds exactly the cubes in play: a cube leaves it whenever it
// leaves play, so nothing is merged, found as a friend or disposed after that.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/di/pool.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/trail_renderer.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision_events.h"
#include "engine/physics/physic_material.h"
#include "engine/physics/rigidbody.h"
#include "foundation/core/abstract_behaviour.h"
#include "foundation/core/abstract_service.h"
#include "foundation/core/observer_handle.h"
#include "foundation/core/scene_state.h"
#include "foundation/data/data_main_manager_interface.h"
#include "foundation/kit/kit_set.h"
#include "foundation/kit/kit_pooled.h"
#include "foundation/kit/pool_installer.h"
#include "foundation/kit/small_kinds.h"
#include "foundation/kit/win_coin_manager.h"

namespace Foundation {

// The cube configuration (an asset: an object with this component): one material per level.
class CubeConfig : public sg::Component {
public:
    static constexpr std::string_view kTypeName = "CubeConfig";
    // Material names, one per cube level; the length is the number of levels.
    std::vector<std::string> LevelMaterialS;
    void Fields(sg::FieldVisitor& v) override { v.Field("LevelMaterialS", LevelMaterialS); }
    std::shared_ptr<sg::Material> Material(int level) const;
    // Converted to int to match the signed levels used elsewhere: with three material names this
    // gives 3.
    int Count() const { return static_cast<int>(LevelMaterialS.size()); }
};

// The call has no argument: an observer learns that a cube stopped far away, but not which cube.
class IOnCubeStopFar {
public:
    virtual ~IOnCubeStopFar() = default;
    virtual void Do() = 0;
};
// The number comes with the call, so an observer need not hold the manager to ask for it.
class IOnChangeCountFigur {
public:
    virtual ~IOnChangeCountFigur() = default;
    virtual void Do(int CountFigur) = 0;
};
// This Do() has the same signature as the one in IOnCubeStopFar. A class that implements both
// interfaces with one Do() overrides both and cannot tell which event called it.
class IOnAllFigursDie {
public:
    virtual ~IOnAllFigursDie() = default;
    virtual void Do() = 0;
};
// Do(int) matches the signature in IOnChangeCountFigur, so one class observing both counts through
// a single override could not tell figures from enemies.
class IOnChangeCountEnemy {
public:
    virtual ~IOnChangeCountEnemy() = default;
    virtual void Do(int CountEnemy) = 0;
};
class IOnAllEnemysDie {
public:
    virtual ~IOnAllEnemysDie() = default;
    virtual void Do() = 0;
};

class AbstractCube : public KitPooled {
public:
    class Factory : public sg::MemoryPool<AbstractCube> {};
    // Made by the pool (else placed in the scene).
    bool isCubeFromFabrika = true;
    // Takes part in merging.
    bool isCubePlay = true;
    // The spawn hooks leave this alone, so a reused cube still carries the level of its last use
    // until a new one is set.
    int levelCube = 0;

    void OnSpawned(sg::IDespawner& p) override {
        KitPooled::OnSpawned(p);
        isCubePlay = true;
    }
    virtual void ShowSize(float dur) = 0;
    virtual void InHold(sg::Transform* parent) = 0;
    virtual void GoForward() = 0;
    virtual void Jump() = 0;
    virtual void SetLevelCube(int newLevelCube) = 0;
};

// The figure manager stores and searches figures through this interface, so a class other than
// Figur can take part if it implements these four calls.
class IFigur {
public:
    virtual ~IFigur() = default;
    virtual int LevelFigur() const = 0;
    virtual void RegistationFigur() = 0;
    virtual sg::Vector3 GetPos() const = 0;
    virtual void Dispose() = 0;
};

class IFigurManager {
public:
    virtual ~IFigurManager() = default;
    virtual IObserverList<IOnChangeCountFigur>& OnChangeCountFigur() = 0;
    virtual IObserverList<IOnAllFigursDie>& OnAllFigursDie() = 0;
    virtual int GetCountFigur() const = 0;
    virtual void FigurDie(IFigur* figur) = 0;
    virtual void FigurAdd(IFigur* figur) = 0;
    // The nearest figure of `LevelFigur` closer than 10 units to `fromPos`; zero when none.
    virtual sg::Vector3 FindByFigur(sg::Vector3 fromPos, int LevelFigur) = 0;
};

// Used from both sides: cubes and figures hold it as a plain pointer, and CubeManager implements
// it.
class ICubeManager {
public:
    virtual ~ICubeManager() = default;
    virtual IObserverList<IOnCubeStopFar>& OnCubeStopFar() = 0;
    virtual CubeConfig* cubeConfig() = 0;
    virtual AbstractCube* Creat(int levelCube) = 0;
    virtual void Del(AbstractCube* cube) = 0;
    virtual void CubeToGameElement(AbstractCube* cube, sg::GameObject* GameElement) = 0;
    // The nearest other playing cube of the same level closer than 10 units; zero when none.
    virtual sg::Vector3 FindByFriendCube(AbstractCube* cube) = 0;
    virtual void NextLevelCube(AbstractCube* cube) = 0;
    virtual void CubeStop(AbstractCube* cube) = 0;
};

class Cube : public AbstractCube, public IOnUpdate, public sg::ICollisionHandler {
public:
    static constexpr std::string_view kTypeName = "Cube";
    // Speed of the push forward, world units per second.
    float SPEED_GoForward = 15.0f;
    // Upward speed a jump adds, world units per second.
    float SPEED_GoJump = 7.0f;
    sg::Ref<ICubeManager> cubeManager;
    sg::Ref<IFigurManager> figurManager;
    sg::Ref<ISceneState> sceneState;
    sg::Ref<sg::Rigidbody> _rigidbody;
    sg::Ref<sg::Collider> _collider;
    sg::Ref<sg::MeshRenderer> _meshRenderer;
    sg::Ref<sg::TrailRenderer> _trailRenderer;
    ObserverHandlePtr handle;
    // Both physics materials are held by value, so every cube has its own pair and changing one
    // cube's pair leaves the others alone.
    sg::PhysicMaterial PhysicMaterial_Ice;
    sg::PhysicMaterial PhysicMaterial_Std;

    Cube();
    void Dispose() override;
    void ShowSize(float dur) override;
    void InHold(sg::Transform* parent) override;
    void GoForward() override;
    void Jump() override;
    void SetLevelCube(int newLevelCube) override;
    void Do(float timeDelta) override;
    void OnCollisionEnter(const sg::Collision& collision) override;

    void Fields(sg::FieldVisitor& v) override;
    void Inject(sg::Injector& in) override;
    void Awake() override;

private:
    void Trail(bool on);
};

// Adds nothing but a type name. The factory and the number are template arguments, so changing
// either takes a rebuild, not an edit of a scene.
class CubeFactory : public PoolInstaller<AbstractCube::Factory, 100> {
public:
    static constexpr std::string_view kTypeName = "CubeFactory";
};

class CubeManager : public AbstractService<ICubeManager>, public ICubeManager {
public:
    static constexpr std::string_view kTypeName = "CubeManager";
    // World units from the world origin from which a cube at rest counts as far.
    float DIS_STOP_FAR = 6.0f;
    ObserverList<IOnCubeStopFar> onCubeStopFar;
    sg::Ref<AbstractCube::Factory> cubeFactory;
    sg::Ref<IFigurManager> figurManager;
    sg::Ref<IFireBoomManager> fireBoomManager;
    sg::Ref<IWinCoinManager> winCoinManager;
    sg::Ref<IDataMainManager> dataMainManager;
    sg::Ref<CubeConfig> _cubeConfig;
    // The cubes in play.
    KitSet<AbstractCube> ListCube;

    IObserverList<IOnCubeStopFar>& OnCubeStopFar() override { return onCubeStopFar; }
    CubeConfig* cubeConfig() override { return _cubeConfig.get(); }
    AbstractCube* Creat(int levelCube) override;
    void Del(AbstractCube* cube) override;
    void CubeToGameElement(AbstractCube* cube, sg::GameObject* GameElement) override;
    sg::Vector3 FindByFriendCube(AbstractCube* cube) override;
    void NextLevelCube(AbstractCube* cube) override;
    void CubeStop(AbstractCube* cube) override;

    void Fields(sg::FieldVisitor& v) override;
    void Inject(sg::Injector& in) override;
    // Reserves room for 128 cubes at wake-up, ahead of the work done in Start.
    void Awake() override { ListCube.Reserve(128); }
    void Start() override;

private:
    int NextLevel(int level) const;
};

class Figur : public AbstractBehaviour, public IFigur {
public:
    static constexpr std::string_view kTypeName = "Figur";
    sg::Ref<IFigurManager> figurManager;
    sg::Ref<ICubeManager> cubeManager;
    int levelFigur = 0;
    sg::Ref<sg::Renderer> _renderer;
    int nomerMaterial = 0;

    int LevelFigur() const override { return levelFigur; }
    void RegistationFigur() override { figurManager->FigurAdd(this); }
    // Read from the transform at each call, so a search sees where a moving figure is now, not
    // where it registered.
    sg::Vector3 GetPos() const override { return transform()->position(); }
    // Destroys its object.
    void Dispose() override;

    void Fields(sg::FieldVisitor& v) override;
    void Inject(sg::Injector& in) override;
    void Awake() override { RegistationFigur(); }
    void Start() override;
};

// The set of figures is the single source of the count: GetCountFigur reads its size, and there is
// no separate counter to keep in step.
class FigurManager : public AbstractService<IFigurManager>, public IFigurManager {
public:
    static constexpr std::string_view kTypeName = "FigurManager";
    ObserverList<IOnChangeCountFigur> onChangeCountFigur;
    ObserverList<IOnAllFigursDie> onAllFigursDie;
    KitSet<IFigur> figurS;

    IObserverList<IOnChangeCountFigur>& OnChangeCountFigur() override { return onChangeCountFigur; }
    IObserverList<IOnAllFigursDie>& OnAllFigursDie() override { return onAllFigursDie; }
    int GetCountFigur() const override { return static_cast<int>(figurS.size()); }
    void FigurDie(IFigur* figur) override;
    void FigurAdd(IFigur* figur) override;
    sg::Vector3 FindByFigur(sg::Vector3 fromPos, int LevelFigur) override;
};

// Offers registration and nothing else. Without a level, a position or Dispose, an enemy can be
// counted through this interface but not searched for or destroyed.
class IEnemy {
public:
    virtual ~IEnemy() = default;
    virtual void RegistationEnemy() = 0;
};

// Mirrors the count and the two events of IFigurManager, but has no search by position, since
// IEnemy reports none.
class IEnemyManager {
public:
    virtual ~IEnemyManager() = default;
    virtual IObserverList<IOnChangeCountEnemy>& OnChangeCountEnemy() = 0;
    virtual IObserverList<IOnAllEnemysDie>& OnAllEnemysDie() = 0;
    virtual int GetCountEnemy() const = 0;
    virtual void EnemyDie(IEnemy* enemy) = 0;
    virtual void EnemyAdd(IEnemy* enemy) = 0;
};

class EnemyManager : public AbstractService<IEnemyManager>, public IEnemyManager {
public:
    static constexpr std::string_view kTypeName = "EnemyManager";
    ObserverList<IOnChangeCountEnemy> onChangeCountEnemy;
    ObserverList<IOnAllEnemysDie> onAllEnemysDie;
    // GetCountEnemy returns the size of this set, so adding or removing an enemy changes the count
    // at once.
    KitSet<IEnemy> enemyS;

    IObserverList<IOnChangeCountEnemy>& OnChangeCountEnemy() override { return onChangeCountEnemy; }
    IObserverList<IOnAllEnemysDie>& OnAllEnemysDie() override { return onAllEnemysDie; }
    int GetCountEnemy() const override { return static_cast<int>(enemyS.size()); }
    void EnemyDie(IEnemy* enemy) override;
    void EnemyAdd(IEnemy* enemy) override;
};

}  // namespace Foundation
