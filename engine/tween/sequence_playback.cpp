// Playing a sequence's timeline, and building one.
#include <algorithm>
#include <string>

#include "engine/tween/tween_manager.h"

namespace sg {

using tween_detail::kAppend;
using tween_detail::kJoin;

// Uses up the delay, hands the rest of dt to Advance, then runs onUpdate and, after the last loop,
// FinishSequence. A callback may kill the sequence, so it is looked up again by index and
// generation before the record is used further.
void TweenManager::UpdateSequence(std::uint32_t i, std::uint32_t g, float dt) {
    SequenceRecord& s = S(i);
    if (s.TargetGone()) {
        KillSequence(i, false);
        return;
    }
    if (!s.playing) return;
    s.updatedOnce = true;
    if (s.delayLeft > 0) {
        s.delayLeft -= dt;
        if (s.delayLeft > 0) return;
        // The overshoot goes to the timeline: 0.1 s of delay left and a dt of 0.25 give delayLeft
        // -0.15, so play starts with 0.15 s.
        dt = -s.delayLeft;
        s.delayLeft = 0;
    }
    if (!Advance(i, g, dt)) return;
    if (s.onUpdate) {
        // Runs a copy, since a kill from inside the callback overwrites s.onUpdate, the storage
        // the running lambda would be reading.
        TweenCallback cb = s.onUpdate;
        cb.Invoke();
        if (!LiveSequence(i, g)) return;
    }
    if (s.finished) FinishSequence(i, g);
}

// Moves the timeline on by dt, through as many loop ends as dt covers. False if the sequence died.
bool TweenManager::Advance(std::uint32_t i, std::uint32_t g, float dt) {
    SequenceRecord& s = S(i);
    // With no length the loop below would not use up any of dt, and an endless sequence would spin
    // in it for good.
    if (s.duration <= 0) {
        // Nothing to wait for: the elements run once, whatever the loops.
        if (!Goto(i, g, 0, 0, true, true)) return false;
        s.finished = true;
        return true;
    }
    float remaining = dt;
    // A 2 s loop at 1.5 with dt 1.0 gives to = 2.5: play 1.5 to 2, keep 0.5, rewind, then play 0
    // to 0.5.
    for (;;) {
        const float to = s.position + remaining;
        if (to < s.duration) {
            if (!Goto(i, g, s.position, to, s.fresh, true)) return false;
            s.position = to;
            // Just the first step of a loop includes its starting time; later steps leave it out,
            // as the step before has already played it.
            s.fresh = false;
            return true;
        }
        if (!Goto(i, g, s.position, s.duration, s.fresh, true)) return false;
        remaining = to - s.duration;
        ++s.completedLoops;
        if (s.loops >= 0 && s.completedLoops >= s.loops) {
            s.position = s.duration;
            s.fresh = false;
            s.finished = true;
            return true;
        }
        Rewind(s);
        s.position = 0;
        s.fresh = true;
    }
}

// Plays the timeline forward from `from` to `to` (seconds into the loop): every element whose
// span meets (from, to] — [from, to] when `includeFrom` — in start order. False if the sequence
// died in a callback.
bool TweenManager::Goto(std::uint32_t i, std::uint32_t g, float from, float to, bool includeFrom,
                        bool callbacks) {
    // Both callers set updatedOnce first, so Building refuses new elements and no callback can
    // shift the items while the sequence is live.
    SequenceRecord& s = S(i);
    for (std::size_t k = 0; k < s.items.size(); ++k) {
        const SequenceRecord::Item& item = s.items[k];
        const float start = item.start;
        // AddTween and AddCallback keep the items sorted by start, so the ones that follow start
        // too late as well.
        if (start > to) break;
        const float end = start + item.length;
        // A tween spanning 0 to 0.5 is due in a step from 0.4 to 0.6 and gets local time 0.5, its
        // end. In the next step, from 0.6, it is no longer due.
        const bool due = item.length <= 0 ? (includeFrom ? start >= from : start > from)
                                          : (includeFrom ? end >= from : end > from);
        if (!due) continue;
        if (item.isCallback) {
            if (!callbacks) continue;
            TweenCallback cb = item.callback;
            cb.Invoke();
            if (!LiveSequence(i, g)) return false;
            continue;
        }
        const std::uint32_t ti = item.tweenIndex;
        const std::uint32_t tg = item.tweenGeneration;
        if (!ApplyNested(ti, tg, std::min(to - start, item.length)) || !callbacks) continue;
        if (T(ti).onUpdate) {
            TweenCallback cb = T(ti).onUpdate;
            cb.Invoke();
            if (!LiveSequence(i, g)) return false;
        }
        if (to >= end && LiveTween(ti, tg) && T(ti).onComplete) {
            TweenCallback cb = T(ti).onComplete;
            cb.Invoke();
            if (!LiveSequence(i, g)) return false;
        }
    }
    return true;
}

// Puts every tween that has run back to its start value, the latest first.
void TweenManager::Rewind(SequenceRecord& s) {
    // Backwards because tweens may share a target: after 1 to 1.3 and 1.3 to 1, undoing the second
    // gives 1.3 and undoing the first gives 1, the value the loop began with.
    for (std::size_t k = s.items.size(); k-- > 0;) {
        const SequenceRecord::Item& item = s.items[k];
        if (item.isCallback) continue;
        if (TweenRecord* r = LiveTween(item.tweenIndex, item.tweenGeneration); r && r->startupDone)
            ApplyNested(item.tweenIndex, item.tweenGeneration, 0);
    }
}

// Sets a tween of a sequence to `local` seconds from its place on the timeline (its delay and
// loops included). False if it is gone or has not begun.
bool TweenManager::ApplyNested(std::uint32_t ti, std::uint32_t tg, float local) {
    TweenRecord* r = LiveTween(ti, tg);
    if (!r) return false;
    if (r->TargetGone()) {
        KillTween(ti, false);
        return false;
    }
    float t = local - r->delay;
    // Still inside its own delay: an unstarted tween leaves the target alone, while one that has
    // run, as in Rewind, is put at its start value.
    if (t < 0) {
        if (!r->startupDone) return false;
        t = 0;
    }
    if (!r->startupDone) Startup(*r);
    if (r->duration <= 0 || t >= r->duration * static_cast<float>(r->loops)) {
        ApplyEnd(*r);
        return true;
    }
    // With 0.5 s loops, t = 1.2 gives loop 2 (the third) at position 0.2. A duration of 0 has left
    // above, so the division is defined.
    const int loop = static_cast<int>(std::floor(t / r->duration));
    r->completedLoops = loop;
    r->position = t - static_cast<float>(loop) * r->duration;
    ApplyAt(*r, loop, r->position);
    return true;
}

// onComplete runs while the sequence is still live and may kill it; the check then prevents a
// second kill. onKill comes after it.
void TweenManager::FinishSequence(std::uint32_t i, std::uint32_t g) {
    SequenceRecord& s = S(i);
    if (s.onComplete) {
        TweenCallback cb = s.onComplete;
        cb.Invoke();
        if (!LiveSequence(i, g)) return;
    }
    KillSequence(i, true);
}

void TweenManager::CompleteSequence(std::uint32_t i, std::uint32_t g) {
    SequenceRecord& s = S(i);
    if (s.TargetGone()) {
        KillSequence(i, false);
        return;
    }
    s.updatedOnce = true;
    s.delayLeft = 0;
    // Plays out the rest of the current loop silently. Further loops are not run, so an endless
    // sequence can be completed too.
    if (!Goto(i, g, s.position, s.duration, s.fresh, false)) return;
    s.position = s.duration;
    s.fresh = false;
    FinishSequence(i, g);
}

void TweenManager::KillSequence(std::uint32_t i, bool fireOnKill) {
    SequenceRecord& s = S(i);
    if (!s.live) return;
    TweenCallback cb = fireOnKill ? s.onKill : TweenCallback{};
    // Retire comes before the nested kills: their callbacks then find this handle dead, and the
    // slot, whose items are being walked, is not handed out again until Free.
    sequences.Retire(i);
    for (const SequenceRecord::Item& item : s.items)
        if (!item.isCallback && LiveTween(item.tweenIndex, item.tweenGeneration))
            KillTween(item.tweenIndex, fireOnKill);
    s.onComplete = s.onUpdate = s.onKill = TweenCallback{};
    cb.Invoke();
    s.items.clear();
    sequences.Free(i);
}

TweenManager::SequenceRecord& TweenManager::Building(std::uint32_t i, std::uint32_t g, const char* what) {
    SequenceRecord* s = LiveSequence(i, g);
    if (!s) throw EngineError(std::string("Sequence::") + what + ": the sequence is no longer active");
    if (s->updatedOnce)
        throw EngineError(std::string("Sequence::") + what +
                          ": the sequence has started; build it in the frame it is made");
    return *s;
}

void TweenManager::AddTween(std::uint32_t i, std::uint32_t g, Tween tween, float at, const char* what) {
    SequenceRecord& s = Building(i, g, what);
    auto fail = [what](const char* why) {
        return EngineError(std::string("Sequence::") + what + ": " + why);
    };
    if (tween.owner != this) throw fail("the tween is empty or belongs to another engine");
    TweenRecord* r = LiveTween(tween.index, tween.generation);
    if (!r) throw fail("the tween is no longer active");
    if (r->sequence) throw fail("the tween is already in a sequence");
    if (r->updatedOnce) throw fail("the tween has already started on its own");
    if (r->loops < 0) throw fail("a tween in a sequence needs a counted number of loops");
    if (r->speedBased) throw fail("a speed-based tween has no length to place on a timeline");
    // After a first tween of 0.5 s, Append starts the next one at 0.5; a Join after that starts at
    // 0.5 too, beside it.
    const float start = at == kAppend ? s.duration : (at == kJoin ? s.lastStart : at);
    const float length = r->delay + r->duration * static_cast<float>(r->loops);
    // The slot plus one, so that 0 can mean no sequence.
    r->sequence = i + 1;
    // upper_bound places an element after those with an equal start, so they play in the order
    // they were added.
    auto pos = std::upper_bound(s.items.begin(), s.items.end(), start,
                                [](float v, const SequenceRecord::Item& it) { return v < it.start; });
    SequenceRecord::Item item;
    item.start = start;
    item.length = length;
    item.tweenIndex = tween.index;
    item.tweenGeneration = tween.generation;
    s.items.insert(pos, item);  // grows the record's list once if it is longer than usual
    s.lastStart = start;
    s.duration = std::max(s.duration, start + length);
}

void TweenManager::AddCallback(std::uint32_t i, std::uint32_t g, float at, TweenCallback callback,
                               const char* what) {
    SequenceRecord& s = Building(i, g, what);
    const float start = at == kAppend ? s.duration : at;
    auto pos = std::upper_bound(s.items.begin(), s.items.end(), start,
                                [](float v, const SequenceRecord::Item& it) { return v < it.start; });
    SequenceRecord::Item item;
    item.isCallback = true;
    item.start = start;
    item.callback = callback;
    s.items.insert(pos, item);
    // A Join after a callback starts at the callback's time.
    s.lastStart = start;
    s.duration = std::max(s.duration, start);
}

}  // namespace sg
