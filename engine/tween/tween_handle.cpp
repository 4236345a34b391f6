// The Tween and Sequence handles: what both have (TweenHandle), then each one's own calls.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/tween/tween_manager.h"

namespace sg {

using tween_detail::FullMask;
using tween_detail::kAppend;
using tween_detail::kJoin;
using tween_detail::Pack3;
using tween_detail::PackQ;
using tween_detail::TweenKind;
using tween_detail::TweenValue;
using tween_detail::Unpack3;
using tween_detail::UnpackQ;
using tween_detail::ValueTraits;

// ---------------------------------------------------------------- both handles

template <class Self, bool IsSequence>
tween_detail::Timing* TweenHandle<Self, IsSequence>::Live() const {
    // The shared calls below start here: null, for an empty handle or a dead record, makes setters
    // do nothing and queries return false or 0. Passing the generation keeps a recycled slot from
    // being taken for this handle's record.
    return owner ? owner->LiveTiming({index, generation, IsSequence}) : nullptr;
}

template <class Self, bool IsSequence>
bool TweenHandle<Self, IsSequence>::IsActive() const {
    // A destroyed target counts as inactive at once, even before an update removes the record.
    const tween_detail::Timing* t = Live();
    return t && !t->TargetGone();
}

template <class Self, bool IsSequence>
Self& TweenHandle<Self, IsSequence>::SetUpdate(bool isIndependentUpdate) {
    if (tween_detail::Timing* t = Live()) t->independent = isIndependentUpdate;
    return self();
}

template <class Self, bool IsSequence>
Self& TweenHandle<Self, IsSequence>::SetTarget(Object* target) {
    if (tween_detail::Timing* t = Live()) t->SetTarget(target);
    return self();
}

template <class Self, bool IsSequence>
Self& TweenHandle<Self, IsSequence>::OnComplete(TweenCallback callback) {
    // There is one callback per event: a second OnComplete replaces the first, and an empty one
    // removes it.
    if (tween_detail::Timing* t = Live()) t->onComplete = callback;
    return self();
}

template <class Self, bool IsSequence>
Self& TweenHandle<Self, IsSequence>::OnUpdate(TweenCallback callback) {
    if (tween_detail::Timing* t = Live()) t->onUpdate = callback;
    return self();
}

template <class Self, bool IsSequence>
Self& TweenHandle<Self, IsSequence>::OnKill(TweenCallback callback) {
    if (tween_detail::Timing* t = Live()) t->onKill = callback;
    return self();
}

template <class Self, bool IsSequence>
void TweenHandle<Self, IsSequence>::Kill(bool complete) {
    if (Live()) owner->KillEntry({index, generation, IsSequence}, complete);
}

template <class Self, bool IsSequence>
void TweenHandle<Self, IsSequence>::Complete() {
    if (Live()) owner->CompleteEntry({index, generation, IsSequence});
}

template <class Self, bool IsSequence>
void TweenHandle<Self, IsSequence>::Pause() {
    if (tween_detail::Timing* t = Live()) t->playing = false;
}

template <class Self, bool IsSequence>
void TweenHandle<Self, IsSequence>::Play() {
    if (tween_detail::Timing* t = Live()) t->playing = true;
}

template <class Self, bool IsSequence>
float TweenHandle<Self, IsSequence>::Elapsed(bool includeLoops) const {
    const tween_detail::Timing* t = Live();
    if (!t) return 0;
    // With 2 s loops, one done and 0.5 s into the next, this gives 0.5, or 2.5 with includeLoops.
    // The delay is not counted.
    return t->position + (includeLoops ? static_cast<float>(t->completedLoops) * t->duration : 0.0f);
}

template <class Self, bool IsSequence>
int TweenHandle<Self, IsSequence>::CompletedLoops() const {
    const tween_detail::Timing* t = Live();
    return t ? t->completedLoops : 0;
}

// The headers declare these two instantiations extern and the member bodies stand in this file, so
// a new handle type needs its own line here.
template class TweenHandle<Tween, false>;
template class TweenHandle<Sequence, true>;

// ---------------------------------------------------------------- Tween

namespace {
const char* KindName(TweenValueKind k) {
    switch (k) {
        case TweenValueKind::None:
            return "none";
        case TweenValueKind::Float:
            return "float";
        case TweenValueKind::Vector2:
            return "Vector2";
        case TweenValueKind::Vector3:
            return "Vector3";
        case TweenValueKind::Color:
            return "Color";
        case TweenValueKind::Quaternion:
            return "Quaternion";
    }
    return "?";
}
}  // namespace

bool Tween::IsPlaying() const {
    if (!IsActive()) return false;
    auto& r = owner->T(index);
    if (r.sequence) {
        // r.sequence holds the slot plus one, hence the - 1. The sequence's playing flag decides;
        // the nested tween's own flag is not looked at.
        auto& s = owner->S(r.sequence - 1);
        return s.live && s.playing;
    }
    return r.playing;
}

bool Tween::IsInSequence() const {
    auto* r = owner ? owner->LiveTween(index, generation) : nullptr;
    return r && r->sequence != 0;
}

Tween& Tween::SetEase(Ease ease) {
    if (auto* r = owner ? owner->LiveTween(index, generation) : nullptr) {
        // Unset is resolved now, so a later change of the default does not reach this tween.
        r->ease = ease == Ease::Unset ? owner->defaultEaseValue : ease;
        // Dropping the custom curve lets the last SetEase call decide. easeParam and easePeriod
        // keep what an earlier call gave them.
        r->customEase = nullptr;
    }
    return *this;
}

Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    if (auto* r = owner ? owner->LiveTween(index, generation) : nullptr) {
        r->ease = ease == Ease::Unset ? owner->defaultEaseValue : ease;
        r->customEase = nullptr;
        r->easeParam = overshootOrAmplitude;
        r->easePeriod = period;
    }
    return *this;
}

Tween& Tween::SetEase(EaseFunction curve) {
    if (auto* r = owner ? owner->LiveTween(index, generation) : nullptr) r->customEase = curve;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto* r = owner ? owner->LiveTween(index, generation) : nullptr) {
        // AddTween has already worked out this tween's length on the timeline from its loops, so a
        // change now would put the two out of step.
        if (r->sequence)
            throw EngineError("Tween::SetLoops: the tween is in a sequence; set its loops before adding it");
        // Any negative count becomes -1, endless, and 0 becomes 1, so a tween plays at least once.
        r->loops = loops < 0 ? -1 : std::max(1, loops);
        r->loopType = type;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto* r = owner ? owner->LiveTween(index, generation) : nullptr) {
        if (r->sequence)
            throw EngineError("Tween::SetDelay: the tween is in a sequence; set its delay before adding it");
        // After the first update the delay may be running or spent, so a late call is ignored.
        if (r->updatedOnce) return *this;
        // Both are set: AddTween and ApplyNested read delay, the full value, not what is left of
        // it.
        r->delay = r->delayLeft = std::max(0.0f, seconds);
    }
    return *this;
}

Tween& Tween::SetSpeedBased(bool speedBased) {
    if (auto* r = owner ? owner->LiveTween(index, generation) : nullptr) {
        if (r->sequence)
            throw EngineError("Tween::SetSpeedBased: the tween is in a sequence; a timeline needs durations");
        if (r->kind != TweenKind::Value) return *this;
        r->speedBased = speedBased;
        // Once From has fixed the start and end, the distance is known and the duration is worked
        // out again at once; otherwise that waits for the start.
        if (r->startupDone) owner->ComputeDuration(*r);
    }
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (auto* r = owner ? owner->LiveTween(index, generation) : nullptr) r->relative = relative;
    return *this;
}

Tween& Tween::SetAxis(TweenAxis axis) {
    auto* r = owner ? owner->LiveTween(index, generation) : nullptr;
    if (!r) return *this;
    if (r->kind != TweenKind::Value || r->valueKind == TweenValueKind::Quaternion)
        throw EngineError("Tween::SetAxis: only tweens of vectors and colours have axes");
    if (r->startupDone)
        throw EngineError("Tween::SetAxis: the tween has already fixed its values (call it before From)");
    const std::uint8_t full = FullMask(r->valueKind);
    // Bit c stands for component c. Bits the value lacks are cut off, and if none is left, as with
    // 1 << 2 on a two-component value, all components are tweened.
    const std::uint8_t mask = static_cast<std::uint8_t>(axis) & full;
    r->axisMask = mask ? mask : full;
    return *this;
}

Tween& Tween::From(bool isRelative) {
    auto* r = owner ? owner->LiveTween(index, generation) : nullptr;
    if (!r) return *this;
    if (r->kind != TweenKind::Value) throw EngineError("Tween::From: only value tweens start from a value");
    if (r->updatedOnce) throw EngineError("Tween::From: the tween has already started");
    if (r->TargetGone()) return *this;
    // Passing false leaves an earlier SetRelative in force instead of clearing it.
    if (isRelative) r->relative = true;
    // Setup has to come before Write: the tween's values depend on where the target stands now,
    // and Write moves it.
    owner->Setup(*r, nullptr, true);
    owner->Write(*r, r->start);
    return *this;
}

// Brings a start value into the form the tween works in, or throws. The kind is passed along
// because the packed components alone do not tell a float from a vector or a colour.
Tween& Tween::SetFromValue(const tween_detail::TweenValue& v, TweenValueKind kind) {
    auto* r = owner ? owner->LiveTween(index, generation) : nullptr;
    if (!r) return *this;
    if (r->kind != TweenKind::Value) throw EngineError("Tween::From: only value tweens start from a value");
    if (r->updatedOnce) throw EngineError("Tween::From: the tween has already started");
    if (r->TargetGone()) return *this;
    TweenValue from = v;
    bool fits = kind == r->valueKind;
    if (r->valueKind == TweenValueKind::Quaternion) {
        // On this path the tween works on the angles themselves: (0, 360, 0) stays a full turn,
        // while Quaternion::Euler would make it the same rotation as no turn. Relative counts
        // here, so SetRelative has to come before From.
        const bool eulerPath = r->eulerEnd && (r->rotateMode == RotateMode::FastBeyond360 || r->relative);
        if (kind == TweenValueKind::Vector3) {
            fits = true;
            if (!eulerPath) from = PackQ(Quaternion::Euler(Unpack3(v)));
        } else if (kind == TweenValueKind::Quaternion && eulerPath) {
            from = Pack3(UnpackQ(v).eulerAngles());
        }
    } else if (kind == TweenValueKind::Vector2 && r->valueKind == TweenValueKind::Vector3) {
        fits = true;
    } else if (kind == TweenValueKind::Float && r->valueKind != TweenValueKind::Float) {
        // One axis of a single-axis tween, or every axis of a vector (a uniform scale).
        for (int c = 0; c < 4; ++c)
            if (r->axisMask == (1u << c)) {
                // From(5.0f) on a Y-only tween (mask 2) matches c = 1 and gives {0, 5, 0, 0}. The
                // zeros belong to axes outside the mask.
                from = TweenValue{};
                from.v[c] = v.v[0];
                fits = true;
            }
        // With every axis in the mask the number goes to all components. A colour without a single
        // chosen channel, or a mask of some but not all axes, fits neither case and throws below.
        if (!fits && r->valueKind != TweenValueKind::Color && r->axisMask == FullMask(r->valueKind)) {
            from = TweenValue{{v.v[0], v.v[0], v.v[0], v.v[0]}};
            fits = true;
        }
    }
    if (!fits)
        throw EngineError(std::string("Tween::From: a ") + KindName(kind) + " value for a tween of a " +
                          KindName(r->valueKind));
    owner->Setup(*r, &from, false);
    owner->Write(*r, r->start);
    return *this;
}

Tween& Tween::From(float value) {
    return SetFromValue(ValueTraits<float>::Pack(value), TweenValueKind::Float);
}
Tween& Tween::From(Vector2 value) {
    return SetFromValue(ValueTraits<Vector2>::Pack(value), TweenValueKind::Vector2);
}
Tween& Tween::From(Vector3 value) {
    return SetFromValue(ValueTraits<Vector3>::Pack(value), TweenValueKind::Vector3);
}
Tween& Tween::From(Color value) {
    return SetFromValue(ValueTraits<Color>::Pack(value), TweenValueKind::Color);
}
Tween& Tween::From(Quaternion value) {
    return SetFromValue(ValueTraits<Quaternion>::Pack(value), TweenValueKind::Quaternion);
}

float Tween::Duration(bool includeLoops) const {
    auto* r = owner ? owner->LiveTween(index, generation) : nullptr;
    if (!r) return 0;
    const float one = r->speedBased && !r->startupDone ? r->durationGiven : r->duration;
    if (!includeLoops) return one;
    // The delay is left out: 0.5 s with 3 loops gives 1.5, whatever SetDelay was given.
    return r->loops < 0 ? -1.0f : one * static_cast<float>(r->loops);
}

// ---------------------------------------------------------------- Sequence

bool Sequence::IsPlaying() const {
    // IsActive has to come first: it is false for an empty or outlived handle, whose index must
    // not be used to read a record.
    return IsActive() && owner->S(index).playing;
}

Sequence& Sequence::Append(Tween tween) {
    // An empty handle has no manager to ask; a handle whose sequence has died is reported by
    // Building.
    if (!owner) throw EngineError("Sequence::Append: the sequence is empty");
    owner->AddTween(index, generation, tween, kAppend, "Append");
    return *this;
}
Sequence& Sequence::Join(Tween tween) {
    if (!owner) throw EngineError("Sequence::Join: the sequence is empty");
    owner->AddTween(index, generation, tween, kJoin, "Join");
    return *this;
}
Sequence& Sequence::Insert(float atPosition, Tween tween) {
    if (!owner) throw EngineError("Sequence::Insert: the sequence is empty");
    // Written as !(x >= 0) so that NaN, which fails the comparison, is refused too. An infinite
    // time would give the timeline an infinite duration.
    if (!(atPosition >= 0) || !std::isfinite(atPosition))
        throw EngineError("Sequence::Insert: a time on the timeline is a number of seconds, at least 0");
    owner->AddTween(index, generation, tween, atPosition, "Insert");
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    if (!owner) throw EngineError("Sequence::AppendInterval: the sequence is empty");
    auto& s = owner->Building(index, generation, "AppendInterval");
    // No item is stored; the pause is just a longer duration. With 1 s built, an interval of 0.5
    // sets lastStart to 1 and duration to 1.5, so a Join starts with the pause and an Append after
    // it.
    s.lastStart = s.duration;
    s.duration += std::max(0.0f, seconds);
    return *this;
}
Sequence& Sequence::AppendCallback(TweenCallback callback) {
    if (!owner) throw EngineError("Sequence::AppendCallback: the sequence is empty");
    owner->AddCallback(index, generation, kAppend, callback, "AppendCallback");
    return *this;
}
Sequence& Sequence::InsertCallback(float atPosition, TweenCallback callback) {
    if (!owner) throw EngineError("Sequence::InsertCallback: the sequence is empty");
    if (!(atPosition >= 0) || !std::isfinite(atPosition))
        throw EngineError(
            "Sequence::InsertCallback: a time on the timeline is a number of seconds, at least 0");
    owner->AddCallback(index, generation, atPosition, callback, "InsertCallback");
    return *this;
}

Sequence& Sequence::SetLoops(int loops, LoopType type) {
    if (auto* s = owner ? owner->LiveSequence(index, generation) : nullptr) {
        if (type != LoopType::Restart)
            throw EngineError("Sequence::SetLoops: a sequence loops by restarting only");
        // Accepted during play as well: Advance compares at each loop end, so a count already
        // passed ends the sequence when the current loop does.
        s->loops = loops < 0 ? -1 : std::max(1, loops);
    }
    return *this;
}
Sequence& Sequence::SetDelay(float seconds) {
    if (auto* s = owner ? owner->LiveSequence(index, generation) : nullptr) {
        // Ignored after the first update, since UpdateSequence may already have spent delayLeft.
        if (!s->updatedOnce) s->delay = s->delayLeft = std::max(0.0f, seconds);
    }
    return *this;
}
float Sequence::Duration(bool includeLoops) const {
    auto* s = owner ? owner->LiveSequence(index, generation) : nullptr;
    if (!s) return 0;
    if (!includeLoops) return s->duration;
    // The -1 must not be multiplied: an endless sequence of 2 s would read as -2.
    return s->loops < 0 ? -1.0f : s->duration * static_cast<float>(s->loops);
}

}  // namespace sg
