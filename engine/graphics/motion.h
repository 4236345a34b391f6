#pragma once
// Small looks that move: parts that swing back and forth (a spider's legs, a fly's wings) and
// parts that grow into view (a branch or flower that has just grown). They only move their own
// transform's local rotation or scale, so game code never depends on them.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace sg {

class Animator;

// Rotates its object back and forth about a local axis, round the rotation it was authored with:
// angle = amplitude * sin(2 pi frequency t + phase). With `whileBool` set, it swings only while
// that boolean parameter of the nearest Animator above it is true ("isMoving" for legs) and
// settles back to rest otherwise.
class Swing : public Component {
public:
    static constexpr std::string_view kTypeName = "Swing";
    // Local axis of the rotation.
    Vector3 axis{0, 1, 0};
    // Degrees either side of rest.
    float amplitude = 20.0f;
    // Swings per second.
    float frequency = 2.0f;
    // Degrees of the cycle at t = 0 (legs of one side half a cycle apart walk).
    float phase = 0.0f;
    // Animator boolean that switches the swing on ("" always on).
    std::string whileBool;
    // Runs on unscaled time (keeps beating in a paused game); otherwise on game time.
    bool unscaledTime = false;

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void Update() override;

private:
    Quaternion rest = Quaternion::identity();
    Ref<Animator> animator;
    bool lookedUp = false;
    float cycle = 0;   // seconds
    float weight = 0;  // 0 at rest .. 1 swinging
};

// Grows its object from a small scale to its authored scale each time it is switched on, with a
// little overshoot: the part of the tree that has just grown.
class GrowIn : public Component {
public:
    static constexpr std::string_view kTypeName = "GrowIn";
    // Seconds of the growth (game time).
    float duration = 0.45f;
    // The scale it starts from, as a fraction of the authored scale.
    float from = 0.05f;

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Vector3 target{1, 1, 1};
    float elapsed = 0;
    bool growing = false;
};

}  // namespace sg
