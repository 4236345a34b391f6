#pragma once
// On the virtual camera's object: at creation the camera follows and looks at the authored player
// object.
#include "engine/core/object.h"
#include "foundation/core/abstract_behaviour.h"

namespace sg {
class GameObject;
}

namespace silkgrove {

class FollowPlayer : public Foundation::AbstractBehaviour {
public:
    static constexpr std::string_view kTypeName = "FollowPlayer";
    // Authored: the object the camera follows.
    sg::Ref<sg::GameObject> _player;

    void Fields(sg::FieldVisitor& v) override;
    void Awake() override;
};

}  // namespace silkgrove
