#pragma once
// The engine system that runs every tween, sequence and delayed call of an engine. Found with
// TweenManager::Of(engine), which also tells it its engine (the Tweens:: functions find it from
// their target the same way). It updates in the
// engine's after-update step (after the per-frame callbacks, invokes and routines, before the
// late callbacks), in creation order, with the frame's scaled delta time, or the unscaled one for
// tweens set to independent update.
//
// Time: a tween counts time from the frame after the one it was made in: in the update of its
// own frame it starts (reads its start value, fires at once if it has no duration and no delay)
// but does not move. So a 1 s tween or delayed call made during a frame ends 1 s of frames later,
// like an invoke of 1 s.
//
// Memory: tweens and sequences are pooled records recycled by generation. Set the usual peak once
// (SetCapacity(500, 200) for a level); starting and running tweens then allocates nothing. Beyond
// the capacity the pools grow (doubling) with a warning in the log.
#include <cstdint>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/tween/sequence.h"
#include "engine/tween/slot_pool.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_records.h"

namespace sg {

namespace tween_detail {
// A value tween as the Tweens:: functions describe it.
struct ValueTweenDesc {
    Object* target = nullptr;
    Accessor accessor;
    TweenValueKind kind = TweenValueKind::Float;
    TweenValue end;
    float duration = 0;
    // Which components the tween writes (TweenAxis bits); the others keep their current values.
    std::uint8_t axisMask = static_cast<std::uint8_t>(TweenAxis::All);
    // For quaternion values: `end` holds Euler angles (degrees).
    bool eulerEnd = false;
    RotateMode rotateMode = RotateMode::Fast;
};
// A shake of a Vector3 value around the value it has when the shake starts.
struct ShakeDesc {
    Object* target = nullptr;
    Accessor accessor;
    float duration = 0;
    Vector3 strength;
    int vibrato = 10;
    float randomness = 90;
    bool fadeOut = true;
};
}  // namespace tween_detail

class TweenManager final : public EngineSystem {
public:
    TweenManager();
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The engine's manager (added on first use).
    static TweenManager& Of(Engine& engine);

    // Reserves records for `tweens` tweens (the tweens inside sequences count) and `sequences`
    // sequences alive at once. Without a call: 200 and 50.
    void SetCapacity(int tweens, int sequences);
    int tweenCapacity() const { return tweens.capacity(); }
    int sequenceCapacity() const { return sequences.capacity(); }
    // Live tweens (standalone, in sequences and delayed calls) and live sequences.
    int TweenCount() const { return tweens.live(); }
    int SequenceCount() const { return sequences.live(); }

    // The ease of tweens made without one (and of Ease::Unset); OutQuad unless changed.
    Ease defaultEase() const { return defaultEaseValue; }
    void SetDefaultEase(Ease ease) { defaultEaseValue = ease == Ease::Unset ? Ease::OutQuad : ease; }
    // Seeds the generator of the shakes' random directions.
    void SetRandomSeed(std::uint64_t seed) { random.Seed(seed); }

    // --- making ---
    Tween CreateTween(const tween_detail::ValueTweenDesc& desc);
    Tween CreateShake(const tween_detail::ShakeDesc& desc);
    // Calls `callback` after `delay` seconds of game time (or of real time with ignoreTimeScale).
    // With an owner, the call is dropped silently if the owner is destroyed first.
    Tween DelayedCall(float delay, TweenCallback callback, bool ignoreTimeScale = false,
                      Object* owner = nullptr);
    Sequence CreateSequence(Object* owner = nullptr);

    // --- control ---
    // Kills every tween whose target is `target` (also inside sequences, where they are taken out
    // without completing) and every sequence owned by it. Returns how many were killed.
    int Kill(const Object* target, bool complete = false);
    int KillAll(bool complete = false);
    bool IsTweening(const Object* target) const;

    void AfterUpdate(Engine& engine) override;

private:
    friend class Tween;
    friend class Sequence;
    template <class, bool>
    friend class TweenHandle;
    using TweenRecord = tween_detail::TweenRecord;
    using SequenceRecord = tween_detail::SequenceRecord;
    struct Entry {
        std::uint32_t index;
        std::uint32_t generation;
        bool sequence;
    };

    TweenRecord& T(std::uint32_t i) const { return tweens[i]; }
    SequenceRecord& S(std::uint32_t i) const { return sequences[i]; }
    TweenRecord* LiveTween(std::uint32_t i, std::uint32_t g) const { return tweens.Live(i, g); }
    SequenceRecord* LiveSequence(std::uint32_t i, std::uint32_t g) const { return sequences.Live(i, g); }
    tween_detail::Timing* LiveTiming(const Entry& en) const;

    std::int64_t CurrentFrame() const;
    std::uint32_t AllocTween();
    std::uint32_t AllocSequence();
    void ReserveActive();
    Tween NewTween(std::uint32_t index, Object* target);

    // Kill(complete) and Complete of a handle, and of Kill(target): a tween in a sequence is
    // killed, never completed on its own.
    void KillEntry(const Entry& en, bool complete);
    void CompleteEntry(const Entry& en);

    // tween_playback.cpp
    void UpdateTween(std::uint32_t i, std::uint32_t g, float dt);
    void Startup(TweenRecord& r);
    void Setup(TweenRecord& r, const tween_detail::TweenValue* fromValue, bool from);
    void ComputeDuration(TweenRecord& r);
    void ApplyAt(TweenRecord& r, int loopIndex, float position);
    void ApplyEnd(TweenRecord& r);
    void Write(TweenRecord& r, const tween_detail::TweenValue& v);
    Vector3 ShakeOffset(const TweenRecord& r, float fraction) const;
    void FinishTween(std::uint32_t i, std::uint32_t g);
    void CompleteTween(std::uint32_t i, std::uint32_t g);
    void KillTween(std::uint32_t i, bool fireOnKill);

    // sequence_playback.cpp
    void UpdateSequence(std::uint32_t i, std::uint32_t g, float dt);
    bool Advance(std::uint32_t i, std::uint32_t g, float dt);
    bool Goto(std::uint32_t i, std::uint32_t g, float from, float to, bool includeFrom, bool callbacks);
    void Rewind(SequenceRecord& s);
    bool ApplyNested(std::uint32_t ti, std::uint32_t tg, float local);
    void FinishSequence(std::uint32_t i, std::uint32_t g);
    void CompleteSequence(std::uint32_t i, std::uint32_t g);
    void KillSequence(std::uint32_t i, bool fireOnKill);
    SequenceRecord& Building(std::uint32_t i, std::uint32_t g, const char* what);
    void AddTween(std::uint32_t i, std::uint32_t g, Tween tween, float at, const char* what);
    void AddCallback(std::uint32_t i, std::uint32_t g, float at, TweenCallback callback, const char* what);

    Engine* engine = nullptr;
    Ease defaultEaseValue = Ease::OutQuad;
    RandomStream random{0x7ea5e5ULL};

    tween_detail::SlotPool<TweenRecord> tweens{"tweens"};
    tween_detail::SlotPool<SequenceRecord> sequences{"sequences"};

    // Live tweens and sequences in creation order; dead entries are dropped after each update.
    std::vector<Entry> active;  // reserved for the capacity, grows only beyond it
};
// Every engine has one from its construction on (the order: SystemOrder in engine/core/engine.h).
inline const bool tweenManagerDeclared = DeclareSystem<TweenManager>(SystemOrder::Tweens);

}  // namespace sg
