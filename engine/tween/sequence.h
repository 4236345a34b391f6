#pragma once
// A handle to a sequence: tweens, pauses and callbacks laid out on one timeline that plays as a
// whole. Build it before its first update (the frame it was made in):
//   Sequence s = Tweens::CreateSequence(this);
//   s.Append(Tweens::Scale(star1, 1.3f, 0.5f)).Append(Tweens::Scale(star1, 1.0f, 0.5f))
//    .AppendInterval(0.5f).AppendCallback([this] { Done(); }).SetLoops(-1).SetDelay(1.5f);
// A tween reads its start value when the timeline first reaches it. Each loop restarts the
// timeline: the tweens that ran are rewound to their start values (last one first), then the
// timeline plays again, callbacks included. A sequence of no length runs its elements once, whatever
// its loops. A handle like Tween (see TweenHandle); control calls on an inactive handle do
// nothing, building calls on one are errors.
// Give a sequence an owner (CreateSequence(this)) when its callbacks use the owner: it then stops
// silently with the owner instead of calling into a destroyed object.
#include <cstdint>

#include "engine/tween/tween.h"

namespace sg {

class Sequence : public TweenHandle<Sequence, true> {
public:
    Sequence() = default;

    // Active and not paused.
    bool IsPlaying() const;

    // --- building (before the first update; errors are EngineError) ---
    // Adds `tween` at the end of the timeline.
    Sequence& Append(Tween tween);
    // Adds `tween` at the start time of the element added last.
    Sequence& Join(Tween tween);
    // Adds `tween` at `atPosition` seconds from the start of the timeline.
    Sequence& Insert(float atPosition, Tween tween);
    // Adds a pause of `seconds` at the end.
    Sequence& AppendInterval(float seconds);
    // Adds a callback at the end / at `atPosition` seconds.
    Sequence& AppendCallback(TweenCallback callback);
    Sequence& InsertCallback(float atPosition, TweenCallback callback);
    template <auto Method, class C>
    Sequence& AppendCallback(C* target) {
        return AppendCallback(TweenCallback::Member<Method>(target));
    }
    template <auto Method, class C>
    Sequence& InsertCallback(float atPosition, C* target) {
        return InsertCallback(atPosition, TweenCallback::Member<Method>(target));
    }

    // --- settings ---
    // Plays `loops` times (-1: without end), restarting each time (LoopType::Restart only).
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Seconds before the first loop starts.
    Sequence& SetDelay(float seconds);

    // --- control: Kill stops where it is (its tweens die with it); Kill(true) and Complete first
    // jump to the end of the timeline (every tween to its end value; the callbacks on the way are
    // not run) ---
    // Seconds of one loop (all loops with includeLoops; -1 for endless loops).
    float Duration(bool includeLoops = true) const;

private:
    friend class TweenManager;
    Sequence(TweenManager* m, std::uint32_t i, std::uint32_t g) : TweenHandle(m, i, g) {}
};

extern template class TweenHandle<Sequence, true>;

}  // namespace sg
