#pragma once
// A debugging marker on the aiming component's object: a small sphere at the landing point.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace sg {
class GameObject;
}

namespace silkgrove {

class PL_CheckJump;

class ShowJumpDestination : public sg::Component {
public:
    static constexpr std::string_view kTypeName = "ShowJumpDestination";
    void Start() override;
    void Update() override;

    // The marker, made at the first frame.
    sg::GameObject* Marker() const { return marker.get(); }

    // World units of the marker's scale on every axis.
    static constexpr float kMarkerScale = 0.25f;

private:
    sg::Ref<PL_CheckJump> checkJump;
    sg::Ref<sg::GameObject> marker;
};

}  // namespace silkgrove
