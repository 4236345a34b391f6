#pragma once
// The tree's growth at a glance: "2 / 5" on an authored label, the parts grown since the level
// began over the parts there are to grow (nothing shown in a level with none), and the counter
// bounces (its own scale: up to bounceScale and back over bounceSeconds of unscaled time) each
// time a part grows. It reads the tree as it stands each frame, so a part grown under a result
// screen that pauses play still counts and bounces.
#include <string>

#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "foundation/core/abstract_behaviour.h"
#include "game/world/tree_manager.h"

namespace silkgrove {

class GrowthCounter : public Foundation::AbstractBehaviour {
public:
    static constexpr std::string_view kTypeName = "GrowthCounter";
    // Authored: the label that shows the count.
    sg::Ref<sg::Text> label;
    float bounceScale = 1.35f;
    float bounceSeconds = 0.45f;

    // "grown / toGrow".
    static std::string Caption(int grown, int toGrow);

    void Fields(sg::FieldVisitor& v) override;
    void Inject(sg::Injector& in) override { in.Optional(treeManager); }
    void Start() override;
    void Update() override;

    int grown() const { return shownGrown; }
    int toGrow() const { return total - initial; }

private:
    void Refresh();
    sg::Ref<TreeManager> treeManager;
    int initial = 0, total = 0, shownGrown = -1;
    float bounceLeft = 0.0f;
};

}  // namespace silkgrove
