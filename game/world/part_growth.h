#pragma once
// The look of a tree part growing, on the part (beside its TreePart). When the tree tells that
// this part has grown, it grows the visible children of the part's mesh out from the part's base
// along its length (local +x), with a little overshoot, and bursts leaves (or petals) from its
// particle system. The tree's last part grows quicker and bursts more, so that its bloom is seen
// whole while the result screen comes in, and its leaves fall below it. Everything it needs is
// found when the level loads (the mesh is off until the part grows), so growing allocates nothing.
//
// Only children that draw and carry no collider move: what the spider stands on and bumps into is
// there at once, as the part's rules say. Runs on unscaled time, so a screen that stops the game's
// clock cannot freeze a part half grown.
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "foundation/core/abstract_behaviour.h"
#include "game/world/world_events.h"

namespace sg {
class ParticleSystem;
class Transform;
}  // namespace sg

namespace silkgrove {

class TreeManager;
class TreePart;

class PartGrowth : public Foundation::AbstractBehaviour {
public:
    static constexpr std::string_view kTypeName = "PartGrowth";

    // Seconds of the growth; of the tree's last part's.
    float duration = 0.5f;
    float lastDuration = 0.3f;
    // The fraction of its length a part starts from.
    float from = 0.05f;
    // Authored, optional: the burst (an object that is on from the start, beside the mesh), and
    // how many leaves it throws (more for the last part).
    sg::Ref<sg::ParticleSystem> burst;
    int burstCount = 14;
    int lastBurstCount = 40;

    // Growing now (0 .. 1 of the growth done, 1 when at rest).
    bool Growing() const { return growing; }
    float Progress() const;

    // The tree grew `grown` of its `total` parts, the last one `part`.
    void PartGrown(TreePart& part, int grown, int total);

    void Fields(sg::FieldVisitor& v) override;
    void Inject(sg::Injector& in) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Look {
        sg::Ref<sg::Transform> transform;
        sg::Vector3 position, scale;  // as authored
    };
    // Sets every look at growth `k` along the length (0 .. 1, a little past 1 overshooting).
    void Apply(float k);

    sg::Ref<TreeManager> tree;
    sg::Ref<TreePart> part;
    std::vector<Look> looks;  // filled once, when the level loads
    float elapsed = 0;
    float length = 0.5f;  // seconds of this growth
    bool growing = false;
};

}  // namespace silkgrove
