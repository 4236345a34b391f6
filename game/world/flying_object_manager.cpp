/*
 * Feeds creatures into play on a timer and keeps the list of those that are out. The begin of the
 * game starts a repeating call, and each beat checks the status, the type list and the cap before
 * Spawn takes an element and launches its creature along a path. Creatures come back through
 * Despawn, which frees a place under the cap. OnEnable has to gather the paths before anything can
 * spawn.
 */
#include "game/world/flying_object_manager.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "game/flow/game_manager.h"
#include "game/world/flying_object.h"

namespace silkgrove {

using Foundation::AbstractElement;
using Foundation::ConfigElement;

FlyingObjectManager::FlyingObjectManager() {
    spawned.reserve(32);
}

void FlyingObjectManager::RegisterNamed(sg::NamedCalls& calls) {
    calls.Method<&FlyingObjectManager::SpawningFlyingObjects>("SpawningFlyingObjects");
}

void FlyingObjectManager::Fields(sg::FieldVisitor& v) {
    v.Field("_maxStartPosDeviation", _maxStartPosDeviation).Min(0);
    v.Field("_spawnDelayTime", _spawnDelayTime).Min(0);
    v.Field("_spawnCooldownTime", _spawnCooldownTime).Min(0.01f);
    v.Field("_speed", _speed).Min(0);
    v.Field("_maxInPlay", _maxInPlay).Range(1, 1000);
    v.Field("_flyingObjects", _flyingObjects, ConfigElement::TypeElementNames());
}

void FlyingObjectManager::Inject(sg::Injector& in) {
    in.Require(_elementManager);
    in.Require(_gameManager);
}

void FlyingObjectManager::OnEnable() {
    AbstractService::OnEnable();
    Observe<IOnGameBegin>(_gameManager->OnGameBegin());
    std::vector<sg::SplinePath*> paths;
    scene()->FindObjectsOfType<sg::SplinePath>(paths);
    _paths.clear();
    // Disabled paths are left out here, and one switched on later is not picked until this service
    // is enabled again.
    for (sg::SplinePath* p : paths)
        if (p->enabled()) _paths.emplace_back(p);
    // Room for the full cap keeps timed spawns from reallocating the list; the clamp stops a
    // negative cap from becoming a huge size.
    spawned.reserve(static_cast<std::size_t>(std::max(_maxInPlay, 0)));
}

void FlyingObjectManager::FlyStuck(FlyingObject& fly, int webs) {
    for (IOnFlyStuck* o : onFlyStuck.Enumerate()) o->Do(fly, webs);
}

void FlyingObjectManager::Do() {
    InvokeRepeating("SpawningFlyingObjects", _spawnDelayTime, _spawnCooldownTime);
}

void FlyingObjectManager::SpawningFlyingObjects() {
    if (!_gameManager->isStatusGame_Game) return;
    if (_flyingObjects.empty()) return;
    // The cap is tested only here, so direct calls to Spawn or SpawnFly can exceed it.
    if (static_cast<int>(spawned.size()) >= _maxInPlay) return;
    Spawn(_flyingObjects[static_cast<std::size_t>(
        sg::Random::Range(0, static_cast<int>(_flyingObjects.size())))]);
}

void FlyingObjectManager::Spawn(ConfigElement::TypeElement flyTypeElement) {
    // Checked before an element is taken, so this failure leaves no element out of its pool.
    if (_paths.empty()) throw std::logic_error(Path() + ": there is no spline path to send a creature along");
    sg::SplinePath* path =
        _paths[static_cast<std::size_t>(sg::Random::Range(0, static_cast<int>(_paths.size())))].get();
    AbstractElement* element = _elementManager->Get_element(flyTypeElement, sg::Vector3::zero());
    const float x = sg::Random::Range(-_maxStartPosDeviation, _maxStartPosDeviation);
    const float y = sg::Random::Range(-_maxStartPosDeviation, _maxStartPosDeviation);
    FlyingObject* creature = element->gameObject()->GetComponent<FlyingObject>();
    if (!creature)
        throw std::logic_error(element->Path() + ": an element of type " +
                               ConfigElement::NameOf(flyTypeElement) + " has no flying creature");
    // The offset goes on the mesh child because the follower moves the creature along the path
    // itself. With a deviation of 2.5, x and y each lie between -2.5 and 2.5, a square around the
    // path.
    if (creature->mesh11) creature->mesh11->transform()->SetLocalPosition(sg::Vector3(x, y, 0));
    creature->InitializeFlyingObject(path, element, _speed);
    // Listed only after a successful launch, so a creature that throws there never counts towards
    // the cap.
    spawned.emplace_back(element);
}

void FlyingObjectManager::SpawnFly() {
    if (_flyingObjects.empty()) throw std::logic_error(Path() + ": _flyingObjects is empty");
    Spawn(_flyingObjects.front());
}

void FlyingObjectManager::Despawn(AbstractElement* flyingObject) {
    if (!flyingObject) return;
    auto it = std::find_if(spawned.begin(), spawned.end(), [flyingObject](const sg::Ref<AbstractElement>& r) {
        return r.get() == flyingObject;
    });
    // The element leaves the list before it is hidden, and one that was not listed is hidden all
    // the same. Erasing invalidates iterators, so don't call Despawn while walking
    // SpawnedFlyingObjects.
    if (it != spawned.end()) spawned.erase(it);
    flyingObject->DoHide();
}

}  // namespace silkgrove
