#pragma once
// On an object of the spider with a trigger collider: a flying creature that touches the spider
// is handed to the victim holder.
#include <cstdint>

#include "engine/core/object.h"
#include "engine/physics/collision_events.h"
#include "foundation/core/abstract_behaviour.h"

namespace silkgrove {

class GameManager;
class PL_Main;

class PL_Collider : public Foundation::AbstractBehaviour, public sg::ICollisionHandler {
public:
    static constexpr std::string_view kTypeName = "PL_Collider";
    void OnTriggerEnter(sg::Collider& other) override;

    void Inject(sg::Injector& in) override;
    void Awake() override;

private:
    sg::Ref<PL_Main> pl_Main;
    sg::Ref<GameManager> gameManager;
    // The number of the layer "FlyingObject" (-1 when the project has none).
    int _flyingObjectMask = -1;
};

}  // namespace silkgrove
