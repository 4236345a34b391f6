#pragma once
// The flying-creature spawner. Once play begins it spawns a creature first _spawnDelayTime
// seconds later and then every _spawnCooldownTime seconds (game time), while the status is Game:
// a random type of _flyingObjects from the element catalogue, on a random spline path of the
// scene, its mesh offset at random from the path.
#include <vector>

#include "engine/core/component_type.h"
#include "engine/core/object.h"
#include "engine/paths/spline_path.h"
#include "foundation/core/abstract_service.h"
#include "foundation/elements/element_manager_interface.h"
#include "game/flow/game_events.h"
#include "game/world/flying_objects_manager_interface.h"

namespace silkgrove {

class GameManager;

class FlyingObjectManager : public Foundation::AbstractService<IFlyingObjectsManager>,
                            public IFlyingObjectsManager,
                            public IOnGameBegin {
public:
    static constexpr std::string_view kTypeName = "FlyingObjectManager";
    FlyingObjectManager();
    // "SpawningFlyingObjects", invoked by name at each beat of the rhythm.
    static void RegisterNamed(sg::NamedCalls& calls);

    // Injected.
    sg::Ref<Foundation::IElementManager> _elementManager;
    sg::Ref<GameManager> _gameManager;
    // Every active spline path of the scene, found when enabled.
    std::vector<sg::Ref<sg::SplinePath>> _paths;
    // Half-width, in world units, of the random offset of a creature's mesh from its path.
    float _maxStartPosDeviation = 2.5f;
    // Seconds from the begin of play to the first spawn, and between spawns.
    float _spawnDelayTime = 1.0f;
    float _spawnCooldownTime = 3.0f;
    // Speed along the path, world units per second.
    float _speed = 3.0f;
    // The most creatures in play at once: a beat with this many out spawns none (slow creatures
    // on a short cooldown would otherwise pile up without end).
    int _maxInPlay = 32;
    // Authored: the types that may be spawned (at least one).
    std::vector<Foundation::ConfigElement::TypeElement> _flyingObjects;

    const std::vector<sg::Ref<Foundation::AbstractElement>>& SpawnedFlyingObjects() const override {
        return spawned;
    }
    void Spawn(Foundation::ConfigElement::TypeElement flyTypeElement) override;
    void SpawnFly() override;
    void Despawn(Foundation::AbstractElement* flyingObject) override;
    void FlyStuck(FlyingObject& fly, int webs) override;
    Foundation::ObserverList<IOnFlyStuck>& OnFlyStuck() override { return onFlyStuck; }

    // Play has begun: starts the spawn rhythm.
    void Do() override;
    // One beat of the rhythm (invoked by name): spawns only while the status is Game.
    void SpawningFlyingObjects();

    void Fields(sg::FieldVisitor& v) override;
    void Inject(sg::Injector& in) override;
    void OnEnable() override;

private:
    std::vector<sg::Ref<Foundation::AbstractElement>> spawned;
    Foundation::ObserverList<IOnFlyStuck> onFlyStuck;
};

}  // namespace silkgrove
