#pragma once
// The catch's look, on the spider's visible body: when the spider's victim holder takes a fly, the
// body squashes (wide across, short along and flat) and springs back over a moment, and the
// sparkle's particle system throws a handful of sparks. Only its own object's scale moves; what
// the spider does is the victim holder's.
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "foundation/core/abstract_behaviour.h"
#include "game/spider/spider_events.h"

namespace sg {
class ParticleSystem;
}

namespace silkgrove {

class PL_VictimHolder;

class CatchSquash : public Foundation::AbstractBehaviour {
public:
    static constexpr std::string_view kTypeName = "CatchSquash";

    // Seconds of the squash and its spring back (game time).
    float duration = 0.45f;
    // How far it squashes: the width grows by this fraction, the length and height shrink.
    float amount = 0.35f;
    // Authored, optional: the sparks, and how many one catch throws.
    sg::Ref<sg::ParticleSystem> sparkle;
    int sparkleCount = 16;

    bool Squashing() const { return squashing; }

    // The holder took `victim`.
    void Caught(FlyingObject& victim);

    void Fields(sg::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    sg::Ref<PL_VictimHolder> holder;
    sg::Vector3 rest{1, 1, 1};  // the authored scale
    float elapsed = 0;
    bool squashing = false;
};

}  // namespace silkgrove
