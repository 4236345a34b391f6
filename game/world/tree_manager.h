#pragma once
// The tree service: shows the growth zones of the parts that may grow next while the spider
// carries a victim (and the spider base's zone, in a level with one), grows a part when a victim
// is brought into its zone, and wins the level once every part has grown.
#include <vector>

#include "engine/core/object.h"
#include "foundation/core/abstract_service.h"
#include "foundation/core/observer_list.h"
#include "game/world/tree_part.h"
#include "game/world/world_events.h"

namespace silkgrove {

class GameManager;
class SpiderBase;

class TreeManager : public Foundation::AbstractService<TreeManager> {
public:
    static constexpr std::string_view kTypeName = "TreeManager";
    // Injected.
    sg::Ref<GameManager> _gameManager;
    // Set once zones are shown while no ordinary branch is left to grow; never set back.
    bool isFlowerTime = false;
    // Every tree part on an active object of the scene, found at creation.
    std::vector<sg::Ref<TreePart>> _treeParts;
    // The grown parts, in the order they grew (the parts grown at the start first).
    std::vector<sg::Ref<TreePart>> _currentTreeParts;
    // The level's spider base, found at creation; empty in a level without one.
    sg::Ref<SpiderBase> _spiderBase;

    // The spider has taken hold of a victim: flower time is updated, the zones of the parts that
    // may grow next and the spider base's zone are shown.
    void ShowPossibleTriggerZone();
    // The victim has been placed: those zones are hidden.
    void HidePossibleTriggerZone();
    // Grows the part (raising OnPartGrown) and checks for the win.
    void AddTreePart(TreePart* treePart);
    // Parts grown so far and parts in all (the tree's progress).
    int GrownCount() const;
    int PartCount() const { return static_cast<int>(_treeParts.size()); }

    // Raised by AddTreePart once the part has grown, before the win is checked.
    Foundation::ObserverList<IOnPartGrown>& OnPartGrown() { return onPartGrown; }
    // Wins the level when no part is left ungrown.
    void CheckWin();

    void Fields(sg::FieldVisitor&) override {}
    void Inject(sg::Injector& in) override;
    void Awake() override;

private:
    Foundation::ObserverList<IOnPartGrown> onPartGrown;
};

}  // namespace silkgrove
