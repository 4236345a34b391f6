/*
 * Runs a cube from spawn to disposal and keeps the sets of figures and enemies. A launched cube
 * polls its velocity on scene updates until it rests, and passes layer 6 contacts to CubeManager,
 * which decides by tag whether two cubes merge or a figure is smashed. A merged or raised cube is
 * a replacement: the old ones go through Del, then a new one comes from Creat, is placed and
 * jumps. Membership in ListCube guards merging, raising, deletion and stop reports, so a late call
 * for a cube that has left does nothing. Figure and enemy removals notify the count observers
 * first and, at zero, the all-dead observers.
 */
#include "foundation/kit/cubes.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/engine_error.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/graphics/assets.h"
#include "engine/tween/tweens.h"
#include "foundation/core/rand.h"

namespace Foundation {

namespace {

// The nearest of `points` closer than 10 units (squared distance below 100); zero when none.
struct Nearest {
    sg::Vector3 from;
    sg::Vector3 best;
    float bestSqr = 100.0f;
    void Offer(sg::Vector3 p) {
        const float d = (p - from).sqrMagnitude();
        // Each accepted point lowers the limit, so squared distances 64, 49 and 81 leave the point
        // at 49. The strict test rejects a point at exactly 10 units and keeps the first of two
        // equally near ones.
        if (d < bestSqr) {
            bestSqr = d;
            best = p;
        }
    }
};

}  // namespace

std::shared_ptr<sg::Material> CubeConfig::Material(int level) const {
    if (level < 0 || level >= Count())
        throw sg::EngineError("CubeConfig on " + Path() + ": no material for level " + std::to_string(level));
    return sg::AssetLibrary::RequireMaterial(LevelMaterialS[static_cast<std::size_t>(level)]);
}

// --- the cube ---

Cube::Cube() {
    PhysicMaterial_Ice.dynamicFriction = 0.0f;
    PhysicMaterial_Ice.staticFriction = 0.0f;
    // Minimum takes the smaller friction of the two surfaces, so 0 against 0.6 gives 0, where
    // averaging would give 0.3 and brake the glide.
    PhysicMaterial_Ice.frictionCombine = sg::PhysicMaterialCombine::Minimum;
}

void Cube::Fields(sg::FieldVisitor& v) {
    v.Field("isCubeFromFabrika", isCubeFromFabrika);
    v.Field("isCubePlay", isCubePlay);
    v.Field("levelCube", levelCube).Min(0);
    v.Field("SPEED_GoForward", SPEED_GoForward);
    v.Field("SPEED_GoJump", SPEED_GoJump);
    PhysicMaterial_Ice.Fields(v, "PhysicMaterial_Ice");
    PhysicMaterial_Std.Fields(v, "PhysicMaterial_Std");
}

void Cube::Inject(sg::Injector& in) {
    in.Require(cubeManager);
    in.Require(figurManager);
    in.Require(sceneState);
}

void Cube::Awake() {
    _rigidbody.Reset(gameObject()->GetComponent<sg::Rigidbody>());
    _collider.Reset(gameObject()->GetComponent<sg::Collider>());
    _meshRenderer.Reset(gameObject()->GetComponent<sg::MeshRenderer>());
    _trailRenderer.Reset(gameObject()->GetComponentInChildren<sg::TrailRenderer>(true));
    // The body and collider are used below without null checks, so their absence stops here. The
    // mesh and trail renderers may be missing and are tested at each use.
    if (!_rigidbody || !_collider)
        throw sg::EngineError("Cube on " + Path() + " needs a Rigidbody and a Collider on its object");
    Trail(false);
}

void Cube::Trail(bool on) {
    if (!_trailRenderer) return;
    _trailRenderer->emitting = on;
    // Drops the line already drawn, so a reused cube does not show the trail of its last flight.
    if (!on) _trailRenderer->Clear();
}

void Cube::Dispose() {
    // Ends the polling started by GoForward, which would otherwise call Do on a cube that is back
    // in the pool.
    Unobserve(handle);
    // A held cube arrives here kinematic and parented to its holder. It becomes dynamic before its
    // velocities are cleared and is detached, so the next use starts from a neutral state.
    _rigidbody->isKinematic = false;
    _rigidbody->SetVelocity({0, 0, 0});
    _rigidbody->SetAngularVelocity({0, 0, 0});
    transform()->SetParent(nullptr, true);
    transform()->SetPosition({0, 0, 0});
    transform()->SetRotation(sg::Quaternion::identity());
    _collider->material = PhysicMaterial_Std;
    Trail(false);
    isCubePlay = false;
    // Cubes placed in the scene have no pool to return to, so they are destroyed instead.
    if (isCubeFromFabrika) {
        KitPooled::Dispose();
    } else {
        engine().Destroy(gameObject());
    }
}

void Cube::ShowSize(float dur) {
    sg::Tweens::Scale(transform(), 1.0f, dur).From(0.5f);
}

void Cube::InHold(sg::Transform* parent) {
    // Kinematic keeps physics from pulling the cube off its holder. It stays in ListCube, but with
    // isCubePlay off it neither merges nor is found as a friend.
    _rigidbody->isKinematic = true;
    transform()->SetParent(parent, false);
    transform()->SetLocalPosition({0, 0, 0});
    transform()->SetLocalRotation(sg::Quaternion::identity());
    isCubePlay = false;
}

void Cube::GoForward() {
    transform()->SetParent(nullptr, true);
    _collider->material = PhysicMaterial_Ice;
    // The body must be dynamic again before it is given a velocity. The velocity in turn is set
    // before observing starts, so the first Do does not take the launch for a stop.
    _rigidbody->isKinematic = false;
    _rigidbody->SetVelocity(transform()->forward() * SPEED_GoForward);
    Trail(true);
    isCubePlay = true;
    Observe<IOnUpdate>(handle, sceneState->OnUpdate());
}

void Cube::Do(float) {
    // Rest means exactly zero on all three axes; a slow drift still counts as moving.
    if (_rigidbody->velocity().x != 0.0f || _rigidbody->velocity().y != 0.0f ||
        _rigidbody->velocity().z != 0.0f)
        return;
    // Unsubscribing first makes this one report per launch, and leaves nothing running if an
    // observer of the stop deletes the cube.
    Unobserve(handle);
    cubeManager->CubeStop(this);
}

void Cube::OnCollisionEnter(const sg::Collision& collision) {
    sg::GameObject* other = collision.gameObject();
    if (!other || other->layer != 6) return;
    // The first layer 6 contact ends the frictionless glide. The manager is called last because it
    // may dispose of this cube.
    _collider->material = PhysicMaterial_Std;
    Trail(false);
    cubeManager->CubeToGameElement(this, other);
}

void Cube::Jump() {
    const sg::Vector3 pos = transform()->position();
    sg::Vector3 target = figurManager->FindByFigur(pos, levelCube);
    // A figure of the cube's level is preferred to a friend cube. With neither in reach the target
    // stays zero and the jump leans toward the world origin.
    if (target == sg::Vector3::zero()) target = cubeManager->FindByFriendCube(this);
    const sg::Vector3 dir = sg::Vector3(target.x - pos.x, 0.0f, target.z - pos.z).normalized();
    // Only the sideways direction is normalized, so distance does not matter: a target 3 along x
    // and 4 along z gives (0.6, 7, 0.8) at the default jump speed. VelocityChange applies it
    // regardless of mass.
    _rigidbody->AddForce(dir + sg::Vector3::up() * SPEED_GoJump, sg::ForceMode::VelocityChange);
    _rigidbody->SetAngularVelocity(
        {Rand::Float(-5.0f, 5.0f), Rand::Float(-5.0f, 5.0f), Rand::Float(-5.0f, 5.0f)});
}

void Cube::SetLevelCube(int newLevelCube) {
    // A pooled cube keeps its level and material between uses, so an equal level needs no new
    // material.
    if (newLevelCube == levelCube) return;
    levelCube = newLevelCube;
    if (_meshRenderer && cubeManager->cubeConfig())
        _meshRenderer->SetMaterial(cubeManager->cubeConfig()->Material(newLevelCube));
}

// --- the cube service ---

void CubeManager::Fields(sg::FieldVisitor& v) {
    v.Field("DIS_STOP_FAR", DIS_STOP_FAR).Min(0);
    v.Field("_cubeConfig", _cubeConfig);
}

void CubeManager::Inject(sg::Injector& in) {
    in.Require(cubeFactory);
    in.Require(figurManager);
    in.Require(fireBoomManager);
    in.Require(winCoinManager);
    in.Require(dataMainManager);
}

void CubeManager::Start() {
    AbstractService<ICubeManager>::Start();
    std::vector<AbstractCube*> placed;
    gameObject()->scene()->FindObjectsOfType<AbstractCube>(placed);
    for (AbstractCube* c : placed)
        if (c->gameObject()->CompareTag("Cube") && !c->pool) {
            c->isCubeFromFabrika = false;
            ListCube.Add(c);
        }
}

int CubeManager::NextLevel(int level) const {
    const int count = _cubeConfig ? _cubeConfig->Count() : 0;
    // Wraps after the top level: with 5 materials, 3 gives 4 and 4 gives 0. Without a
    // configuration the count is 0 and the result is 0.
    return level + 1 >= count ? 0 : level + 1;
}

AbstractCube* CubeManager::Creat(int levelCube) {
    AbstractCube* cube = cubeFactory->Spawn();
    cube->SetLevelCube(levelCube);
    ListCube.Add(cube);
    return cube;
}

void CubeManager::Del(AbstractCube* cube) {
    // Removal comes first and decides, so a second Del of the same cube cannot dispose of it
    // twice.
    if (ListCube.Remove(cube)) cube->Dispose();
}

void CubeManager::CubeToGameElement(AbstractCube* cube, sg::GameObject* GameElement) {
    if (!ListCube.Contains(cube) || !GameElement) return;
    if (GameElement->CompareTag("Cube")) {
        auto* other = GameElement->GetComponent<AbstractCube>();
        if (!other || other == cube || !ListCube.Contains(other)) return;
        const int level = cube->levelCube;
        // Level 0 cubes do not merge, and a held cube on either side blocks the merge.
        if (other->levelCube != level || level == 0 || !cube->isCubePlay || !other->isCubePlay) return;
        // Level and positions are read before Del, because Dispose moves a cube to the origin and
        // Creat may hand the same object out again. If the other cube reports this contact too,
        // one of the pair is no longer in ListCube and the call ends early.
        const sg::Vector3 a = cube->transform()->position();
        const sg::Vector3 b = other->transform()->position();
        Del(cube);
        Del(other);
        const sg::Vector3 mid = (a + b) * 0.5f;
        AbstractCube* merged = Creat(NextLevel(level));
        // Jump searches from the cube's position, so it must be placed first.
        merged->transform()->SetPosition(mid);
        merged->transform()->LookAt(b);
        merged->Jump();
        fireBoomManager->FireBoom(mid);
    } else if (GameElement->CompareTag("Figur")) {
        auto* figur = GameElement->GetComponent<IFigur>();
        if (!figur || figur->LevelFigur() != cube->levelCube) return;
        // Position and coins are taken while the figure exists; a level 3 figure pays 6. The
        // callback captures the service and the amount only, so it does not depend on the cube or
        // figure removed below.
        const sg::Vector3 pos = figur->GetPos();
        fireBoomManager->FireBoom(pos);
        const int coins = 2 * figur->LevelFigur();
        IWinCoinManager* credit = winCoinManager.get();
        winCoinManager->ShowWinCoin(pos, coins, [credit, coins] { credit->CreditWinCoins(coins); });
        Del(cube);
        figurManager->FigurDie(figur);
    }
}

sg::Vector3 CubeManager::FindByFriendCube(AbstractCube* cube) {
    Nearest n{cube->transform()->position(), {}};
    for (AbstractCube* c : ListCube)
        if (c != cube && c->isCubePlay && c->levelCube == cube->levelCube)
            n.Offer(c->transform()->position());
    return n.best;
}

void CubeManager::NextLevelCube(AbstractCube* cube) {
    if (!ListCube.Contains(cube)) return;
    // The pose is saved because Del resets it. Unlike merging, this also raises level 0 cubes.
    const int level = cube->levelCube;
    const sg::Vector3 pos = cube->transform()->position();
    const sg::Quaternion rot = cube->transform()->rotation();
    Del(cube);  // out of the set too: it has left play
    AbstractCube* next = Creat(NextLevel(level));
    next->transform()->SetPosition(pos);
    next->transform()->SetRotation(rot);
    next->Jump();
}

void CubeManager::CubeStop(AbstractCube* cube) {
    if (!ListCube.Contains(cube)) return;
    // The distance includes height, and the limit itself counts as far: with 6, a cube at (3, 0,
    // 4) is 5 away and is not reported.
    if (cube->transform()->position().magnitude() < DIS_STOP_FAR) return;
    for (IOnCubeStopFar* o : onCubeStopFar.Enumerate()) o->Do();
}

// --- figures and enemies ---

void Figur::Fields(sg::FieldVisitor& v) {
    v.Field("levelFigur", levelFigur).Min(0);
    v.Field("_renderer", _renderer);
    v.Field("nomerMaterial", nomerMaterial).Min(0);
}

void Figur::Inject(sg::Injector& in) {
    in.Require(figurManager);
    in.Require(cubeManager);
}

void Figur::Start() {
    AbstractBehaviour::Start();
    if (!_renderer || !cubeManager->cubeConfig()) return;
    std::vector<std::shared_ptr<sg::Material>> mats = _renderer->sharedMaterials();
    // Grows the list when the slot lies past its end: slot 2 on a renderer with one material makes
    // three entries, with slot 1 empty.
    if (nomerMaterial >= static_cast<int>(mats.size()))
        mats.resize(static_cast<std::size_t>(nomerMaterial) + 1);
    mats[static_cast<std::size_t>(nomerMaterial)] = cubeManager->cubeConfig()->Material(levelFigur);
    _renderer->SetSharedMaterials(std::move(mats));
}

// Does not leave the manager's set; FigurDie removes the figure before calling this.
void Figur::Dispose() {
    engine().Destroy(gameObject());
}

void FigurManager::FigurAdd(IFigur* figur) {
    figurS.Add(figur);
    // Taken once, so all observers get the same number even if one of them adds or removes a
    // figure.
    const int count = GetCountFigur();
    for (IOnChangeCountFigur* o : onChangeCountFigur.Enumerate()) o->Do(count);
}

void FigurManager::FigurDie(IFigur* figur) {
    // A repeated call for the same figure stops here, so the count and all-dead signals are not
    // sent again.
    if (!figurS.Remove(figur)) return;
    figur->Dispose();
    const int count = GetCountFigur();
    for (IOnChangeCountFigur* o : onChangeCountFigur.Enumerate()) o->Do(count);
    if (count == 0)
        for (IOnAllFigursDie* o : onAllFigursDie.Enumerate()) o->Do();
}

sg::Vector3 FigurManager::FindByFigur(sg::Vector3 fromPos, int LevelFigur) {
    Nearest n{fromPos, {}};
    for (IFigur* f : figurS)
        if (f->LevelFigur() == LevelFigur) n.Offer(f->GetPos());
    return n.best;
}

void EnemyManager::EnemyAdd(IEnemy* enemy) {
    enemyS.Add(enemy);
    const int count = GetCountEnemy();
    for (IOnChangeCountEnemy* o : onChangeCountEnemy.Enumerate()) o->Do(count);
}

void EnemyManager::EnemyDie(IEnemy* enemy) {
    // Only unregisters the enemy; unlike FigurDie it does not dispose of it, which is left to the
    // caller.
    if (!enemyS.Remove(enemy)) return;
    const int count = GetCountEnemy();
    for (IOnChangeCountEnemy* o : onChangeCountEnemy.Enumerate()) o->Do(count);
    if (count == 0)
        for (IOnAllEnemysDie* o : onAllEnemysDie.Enumerate()) o->Do();
}

}  // namespace Foundation
