#pragma once
// The flying creatures. Each is a pooled element (type Fly or Enemy) with a path follower and a
// mesh child whose collider reports trigger contacts with webs (FlyMesh, EnemyMesh). A fly that
// passes through a web halts just behind it, asks its webs to break one after another and flies
// on when the last has broken, unless the spider has taken it. An enemy breaks a web at once.
#include <vector>

#include "engine/core/action.h"
#include "engine/core/component.h"
#include "engine/core/component_type.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/graphics/animator.h"
#include "engine/graphics/outline.h"
#include "engine/paths/path_follower.h"
#include "engine/paths/spline_path.h"
#include "engine/physics/collision_events.h"
#include "foundation/elements/abstract_element.h"

namespace silkgrove {

class AbstractSpiderWeb;
class IFlyingObjectsManager;

class FlyingObject : public sg::Component {
public:
    // The speed given at spawn, world units per second.
    float Speed = 0.0f;
    // The path it follows.
    sg::Ref<sg::SplinePath> Path;
    // Its own pooled element.
    sg::Ref<Foundation::AbstractElement> AbstractElement;
    // The webs it is stuck in.
    std::vector<sg::Ref<AbstractSpiderWeb>> HoldingWebs;
    // Authored: the child that carries the visible mesh and the collider.
    sg::Ref<sg::GameObject> mesh11;

    virtual void InitializeFlyingObject(sg::SplinePath* path, Foundation::AbstractElement* abstractElement,
                                        float speed) = 0;
    virtual void Launch() = 0;
    virtual void Stop() = 0;

    void Fields(sg::FieldVisitor& v) override;
};

class Fly : public FlyingObject {
public:
    static constexpr std::string_view kTypeName = "Fly";
    // "Stop", invoked by name after the fly leaves a web.
    static void RegisterNamed(sg::NamedCalls& calls);

    // The spider has taken this fly (set by the victim holder).
    bool IsCatched = false;
    // Raised each time the fly touches a web.
    sg::Action<> OnCatched;

    void InitializeFlyingObject(sg::SplinePath* path, Foundation::AbstractElement* abstractElement,
                                float speed) override;
    void Launch() override;
    // Halts the fly, highlights it and schedules its webs to break one after another.
    void Stop() override;
    // What the "Stop" asked for when the fly left a web runs, 0.12 s later: the fly halts only
    // if a web still holds it and the spider has not taken it meanwhile.
    void StopBehindWeb();

    // From the mesh: a web entered or left the fly's trigger.
    void OnWebEnter(AbstractSpiderWeb& web);
    void OnWebExit(AbstractSpiderWeb& web);
    // A holding web was destroyed; the fly flies on once none is left.
    void CheckMovementPossibility(AbstractSpiderWeb* web);
    void ContinueMovement();

    void Inject(sg::Injector& in) override;
    void Awake() override;
    void OnDisable() override;

    sg::Ref<IFlyingObjectsManager> _flyingObjectsManager;
    sg::Ref<sg::PathFollower> _splineFollower;
    int _webMask = -1;
    sg::Ref<sg::Animator> _animator;
    sg::Ref<sg::Outline> _highlightEffect;

private:
    void OnPathEnd(double percent);
    // Drops the webs of this flight: their destroy events no longer reach the fly.
    void ReleaseWebs();
    void SetHighlight(bool on);
    void SetAnimatorSpeed(float speed);
};

class Enemy : public FlyingObject {
public:
    static constexpr std::string_view kTypeName = "Enemy";
    void InitializeFlyingObject(sg::SplinePath* path, Foundation::AbstractElement* abstractElement,
                                float speed) override;
    void Launch() override;
    // Sets the follow speed to 0; nothing stops an enemy.
    void Stop() override;

    // From the mesh: a web entered the enemy's trigger; it breaks at once.
    void OnWebEnter(AbstractSpiderWeb& web);

    void Inject(sg::Injector& in) override;
    void Awake() override;
    void OnDisable() override;

    sg::Ref<IFlyingObjectsManager> _flyingObjectsManager;
    sg::Ref<sg::PathFollower> _splineFollower;
    int _webMask = -1;

private:
    void OnPathEnd(double percent);
};

// On a creature's mesh child: forwards trigger contacts with colliders on the layer "Web" to the
// creature on its object or an ancestor (a fly hears entering and leaving, an enemy entering).
class FlyMesh : public sg::Component, public sg::ICollisionHandler {
public:
    static constexpr std::string_view kTypeName = "FlyMesh";
    int _webMask = -1;
    sg::Ref<Fly> _fly;

    void Awake() override;
    void OnTriggerEnter(sg::Collider& other) override;
    void OnTriggerExit(sg::Collider& other) override;
};

class EnemyMesh : public sg::Component, public sg::ICollisionHandler {
public:
    static constexpr std::string_view kTypeName = "EnemyMesh";
    int _webMask = -1;
    sg::Ref<Enemy> _enemy;

    void Awake() override;
    void OnTriggerEnter(sg::Collider& other) override;
};

}  // namespace silkgrove
