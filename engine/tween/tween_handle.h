#pragma once
// What a Tween and a Sequence handle share: a small value (manager, slot, generation) that reads
// as inactive once its tween or sequence has completed, been killed or stopped because its target
// was destroyed, and the settings and controls both have. Setters return the handle itself, so a
// handle is configured in one expression. Every call on an inactive handle does nothing (getters
// return 0 / false).
#include <cstdint>

#include "engine/tween/tween_callback.h"

namespace sg {

class Object;
class TweenManager;
namespace tween_detail {
struct Timing;
}

template <class Self, bool IsSequence>
class TweenHandle {
public:
    // Running, paused or waiting for its delay; false once completed, killed or its target destroyed.
    bool IsActive() const;
    TweenManager* manager() const { return owner; }

    // true: runs on unscaled time, independent of the time scale; false (default): game time.
    Self& SetUpdate(bool isIndependentUpdate);
    // The object whose destruction silently stops it (tweens of transforms have it already; a
    // sequence whose callbacks use their owner should have it).
    Self& SetTarget(Object* target);

    // --- callbacks (each replaces the previous one of its kind) ---
    // After the last loop ended (also on Complete and Kill(true)); not on a plain Kill.
    Self& OnComplete(TweenCallback callback);
    // After every update that moved it.
    Self& OnUpdate(TweenCallback callback);
    // When it dies by completing or being killed; not when its target was destroyed.
    Self& OnKill(TweenCallback callback);
    template <auto Method, class C>
    Self& OnComplete(C* target) {
        return OnComplete(TweenCallback::Member<Method>(target));
    }
    template <auto Method, class C>
    Self& OnUpdate(C* target) {
        return OnUpdate(TweenCallback::Member<Method>(target));
    }
    template <auto Method, class C>
    Self& OnKill(C* target) {
        return OnKill(TweenCallback::Member<Method>(target));
    }

    // --- control ---
    // Stops where it is (complete = false) or jumps to its end and fires OnComplete first
    // (complete = true).
    void Kill(bool complete = false);
    // Jumps to the end (the end of the current loop for endless loops), fires OnComplete, dies.
    void Complete();
    void Pause();
    void Play();

    // Seconds played since the delay ended (within the current loop without includeLoops).
    float Elapsed(bool includeLoops = true) const;
    int CompletedLoops() const;

    bool operator==(const TweenHandle& o) const = default;

protected:
    friend class TweenManager;
    TweenHandle() = default;
    TweenHandle(TweenManager* m, std::uint32_t i, std::uint32_t g) : owner(m), index(i), generation(g) {}
    // The record while it is alive, else null.
    tween_detail::Timing* Live() const;
    Self& self() { return static_cast<Self&>(*this); }

    TweenManager* owner = nullptr;
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
};

}  // namespace sg
