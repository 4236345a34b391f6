#pragma once
// Takes a fly the spider touches, carries it at a point on the spider's body while the tree shows
// its growth zones, and places it when the spider walks into a zone. At most one victim at a time.
#include "engine/core/object.h"
#include "foundation/core/abstract_behaviour.h"
#include "foundation/core/observer_list.h"
#include "game/spider/spider_events.h"

namespace sg {
class Transform;
}

namespace silkgrove {

class FlyingObject;
class IFlyingObjectsManager;
class TreeManager;

class PL_VictimHolder : public Foundation::AbstractBehaviour {
public:
    static constexpr std::string_view kTypeName = "PL_VictimHolder";
    // Authored: where a carried victim hangs.
    sg::Ref<sg::Transform> _victimHolderPoint;

    // The spider carries a victim.
    bool IsCarringVictim() const { return isCarringVictim; }
    // The victim taken last (kept after it was placed).
    FlyingObject* Victim() const { return _victim.get(); }

    // Takes `flyingObject` if it is a fly and nothing is carried yet.
    void HoldVictim(FlyingObject* flyingObject);
    // Places the carried victim: it leaves the level and the zones are hidden.
    void PlaceVictim();

    // Raised by HoldVictim once the fly is carried, before the zones are shown.
    Foundation::ObserverList<IOnVictimCaught>& OnVictimCaught() { return onVictimCaught; }

    void Fields(sg::FieldVisitor& v) override;
    void Inject(sg::Injector& in) override;

private:
    bool isCarringVictim = false;
    sg::Ref<FlyingObject> _victim;
    sg::Ref<IFlyingObjectsManager> _flyingObjectManager;
    sg::Ref<TreeManager> _treeManager;
    Foundation::ObserverList<IOnVictimCaught> onVictimCaught;
};

}  // namespace silkgrove
