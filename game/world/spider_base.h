#pragma once
// The spider base: a zone where a carried victim upgrades the spider's web; the tree shows and
// hides it with the growth zones.
#include "engine/core/object.h"
#include "foundation/core/abstract_behaviour.h"

namespace sg {
class GameObject;
}

namespace silkgrove {

class SpiderBase : public Foundation::AbstractBehaviour {
public:
    static constexpr std::string_view kTypeName = "SpiderBase";
    // Authored: the base's zone (a trigger collider with the base's zone handler).
    sg::Ref<sg::GameObject> _triggerCollider;

    void ShowColliderZone();
    void HideColliderZone();

    void Fields(sg::FieldVisitor& v) override;
};

}  // namespace silkgrove
