/*
 * Makes tweens, shakes, delayed calls and sequences as records in two slot pools and drives them
 * once per frame. Each making function acquires a slot, fills the record and appends an index and
 * generation to `active`. AfterUpdate walks that list, gives every live sequence and standalone
 * tween its time step, then drops the dead entries. Tweens inside a sequence are listed too, but
 * their sequence moves them. User callbacks can run in the middle of a walk and add or kill
 * entries, so the walks that can fire them copy each entry and check its generation before using
 * the record.
 */
#include "engine/tween/tween_manager.h"

#include <algorithm>

namespace sg {

using tween_detail::FullMask;
using tween_detail::TweenKind;

// ---------------------------------------------------------------- pools

TweenManager::TweenManager() {
    SetCapacity(200, 50);
}
TweenManager::~TweenManager() = default;

TweenManager& TweenManager::Of(Engine& engine) {
    TweenManager& m = engine.System<TweenManager>();
    // Stored on every call because CurrentFrame needs the engine to stamp new records, possibly
    // before the first AfterUpdate has run.
    m.engine = &engine;
    return m;
}

void TweenManager::SetCapacity(int tweenCount, int sequenceCount) {
    tweens.SetCapacity(tweenCount);
    sequences.SetCapacity(sequenceCount);
    ReserveActive();
}

void TweenManager::ReserveActive() {
    // Twice the capacity, because entries of dead records stay listed until the next cleanup while
    // their slots may already be in use again. With 200 tweens and 50 sequences this reserves 500
    // entries.
    active.reserve(2 * static_cast<std::size_t>(tweens.capacity() + sequences.capacity()));
}

tween_detail::Timing* TweenManager::LiveTiming(const Entry& en) const {
    if (en.sequence) return LiveSequence(en.index, en.generation);
    return LiveTween(en.index, en.generation);
}

std::int64_t TweenManager::CurrentFrame() const {
    // Without an engine there is no frame number to stamp, so -1 is used.
    return engine ? engine->time().frameCount : -1;
}

std::uint32_t TweenManager::AllocTween() {
    const std::uint32_t i = tweens.Acquire();
    ReserveActive();  // a no-op unless the pool grew
    return i;
}

std::uint32_t TweenManager::AllocSequence() {
    const std::uint32_t i = sequences.Acquire();
    ReserveActive();
    return i;
}

// The last step of making any tween: it stamps the frame, sets the ease and lists the record. It
// overwrites `ease`, so a caller that needs another one must set it afterwards.
Tween TweenManager::NewTween(std::uint32_t i, Object* target) {
    TweenRecord& r = T(i);
    r.createdFrame = CurrentFrame();
    r.ease = defaultEaseValue;
    if (target) r.SetTarget(target);
    active.push_back({i, r.generation, false});
    return Tween(this, i, r.generation);
}

// ---------------------------------------------------------------- making

Tween TweenManager::CreateTween(const tween_detail::ValueTweenDesc& desc) {
    // Both checks come before a slot is acquired, so a throw leaves no half-filled record in the
    // pool.
    if (!desc.accessor.get || !desc.accessor.set)
        throw EngineError("Tweens: a value tween needs a getter and a setter");
    if (desc.kind == TweenValueKind::None) throw EngineError("Tweens: a value tween needs a value type");
    const std::uint32_t i = AllocTween();
    TweenRecord& r = T(i);
    r.kind = TweenKind::Value;
    r.valueKind = desc.kind;
    r.accessor = desc.accessor;
    r.given = desc.end;
    // Negative durations become 0. `durationGiven` keeps the caller's number, which
    // ComputeDuration reads again at startup, as a speed if the tween is speed based.
    r.durationGiven = r.duration = std::max(0.0f, desc.duration);
    const std::uint8_t full = FullMask(desc.kind);
    // Bits that the value type lacks are dropped, and if none remain the whole value is tweened.
    // With a full mask of 0b0111, 0b1010 becomes 0b0010, while 0b1000 becomes 0b0111.
    r.axisMask = (desc.axisMask & full) ? static_cast<std::uint8_t>(desc.axisMask & full) : full;
    r.eulerEnd = desc.eulerEnd && desc.kind == TweenValueKind::Quaternion;
    r.rotateMode = desc.rotateMode;
    return NewTween(i, desc.target);
}

Tween TweenManager::CreateShake(const tween_detail::ShakeDesc& desc) {
    if (!desc.accessor.get || !desc.accessor.set)
        throw EngineError("Tweens: a shake needs a getter and a setter");
    const std::uint32_t i = AllocTween();
    TweenRecord& r = T(i);
    r.kind = TweenKind::Shake;
    r.valueKind = TweenValueKind::Vector3;
    r.accessor = desc.accessor;
    r.durationGiven = r.duration = std::max(0.0f, desc.duration);
    r.strength = desc.strength;
    r.vibrato = std::max(0.0f, static_cast<float>(desc.vibrato));
    r.randomness = Mathf::Clamp(desc.randomness, 0.0f, 180.0f);
    r.fadeOut = desc.fadeOut;
    Tween t = NewTween(i, desc.target);
    // Must follow NewTween, which has just written the default ease. Linear keeps the waypoints
    // evenly spaced in time.
    r.ease = Ease::Linear;
    return t;
}

Tween TweenManager::DelayedCall(float delay, TweenCallback callback, bool ignoreTimeScale, Object* owner) {
    const std::uint32_t i = AllocTween();
    TweenRecord& r = T(i);
    r.kind = TweenKind::Call;
    r.durationGiven = r.duration = std::max(0.0f, delay);
    r.independent = ignoreTimeScale;
    // The call is simply the completion callback of a tween that writes no value, so completing it
    // early fires the callback and a plain kill drops it.
    r.onComplete = callback;
    Tween t = NewTween(i, owner);
    r.ease = Ease::Linear;
    return t;
}

Sequence TweenManager::CreateSequence(Object* owner) {
    const std::uint32_t i = AllocSequence();
    SequenceRecord& s = S(i);
    s.createdFrame = CurrentFrame();
    if (owner) s.SetTarget(owner);
    active.push_back({i, s.generation, true});
    return Sequence(this, i, s.generation);
}

// ---------------------------------------------------------------- the frame

void TweenManager::AfterUpdate(Engine& e) {
    engine = &e;
    const Time& time = e.time();
    const float scaled = time.deltaTime;
    const float unscaled = time.unscaledDeltaTime;
    const std::int64_t frame = time.frameCount;
    // Entries added while this runs (tweens made by callbacks) wait for the next frame.
    const std::size_t n = active.size();
    for (std::size_t k = 0; k < n; ++k) {
        // A copy, not a reference: a callback that makes a tween appends to `active`, which may
        // move its storage.
        const Entry en = active[k];
        if (en.sequence) {
            SequenceRecord* s = LiveSequence(en.index, en.generation);
            if (!s) continue;
            // In its own frame a record is still updated, with a step of 0, so that it can start
            // without moving.
            const float dt = s->createdFrame == frame ? 0.0f : (s->independent ? unscaled : scaled);
            UpdateSequence(en.index, en.generation, dt);
        } else {
            TweenRecord* r = LiveTween(en.index, en.generation);
            if (!r || r->sequence) continue;
            const float dt = r->createdFrame == frame ? 0.0f : (r->independent ? unscaled : scaled);
            UpdateTween(en.index, en.generation, dt);
        }
    }
    // Done only after the loop, so positions stay valid while callbacks run. remove_if keeps the
    // order of the remaining entries, and with it the creation order.
    active.erase(std::remove_if(active.begin(), active.end(),
                                [this](const Entry& en) {
                                    return en.sequence ? !LiveSequence(en.index, en.generation)
                                                       : !LiveTween(en.index, en.generation);
                                }),
                 active.end());
}

// ---------------------------------------------------------------- control

void TweenManager::KillEntry(const Entry& en, bool complete) {
    if (en.sequence) {
        if (complete) {
            CompleteSequence(en.index, en.generation);
        } else {
            KillSequence(en.index, true);
        }
    } else if (complete && !T(en.index).sequence) {
        // Reads the record without a liveness check, so the entry must be known to be live. A
        // tween inside a sequence falls through to a plain kill even with `complete` set.
        CompleteTween(en.index, en.generation);
    } else {
        KillTween(en.index, true);
    }
}

void TweenManager::CompleteEntry(const Entry& en) {
    if (en.sequence) {
        CompleteSequence(en.index, en.generation);
    } else if (!T(en.index).sequence) {
        CompleteTween(en.index, en.generation);
    }
}

int TweenManager::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    // Slot and generation are compared together, so a newer object in a reused slot does not
    // match.
    const std::uint32_t slot = target->SlotIndex();
    const std::uint32_t gen = target->Generation();
    int killed = 0;
    // Fixing the count spares tweens that completion or kill callbacks add during this walk.
    const std::size_t n = active.size();
    for (std::size_t k = 0; k < n; ++k) {
        const Entry en = active[k];
        const tween_detail::Timing* t = LiveTiming(en);
        // Checked for each entry as it is reached, since a callback or a killed sequence may have
        // ended it earlier in the walk; such an entry is not counted.
        if (!t || !t->Targets(slot, gen)) continue;
        ++killed;
        KillEntry(en, complete);
    }
    return killed;
}

// Tweens inside sequences die with their sequence.
int TweenManager::KillAll(bool complete) {
    int killed = 0;
    const std::size_t n = active.size();
    for (std::size_t k = 0; k < n; ++k) {
        const Entry en = active[k];
        if (!LiveTiming(en) || (!en.sequence && T(en.index).sequence)) continue;
        // A sequence holding three tweens adds 1 here, not 4.
        ++killed;
        KillEntry(en, complete);
    }
    return killed;
}

// Looks only at liveness and target, so paused and delayed tweens count as well.
bool TweenManager::IsTweening(const Object* target) const {
    if (!target) return false;
    const std::uint32_t slot = target->SlotIndex();
    const std::uint32_t gen = target->Generation();
    for (const Entry& en : active)
        if (const tween_detail::Timing* t = LiveTiming(en); t && t->Targets(slot, gen)) return true;
    return false;
}

}  // namespace sg
