// Playing one tween: its update, start values, easing, writes, shakes, completion and death.
#include <algorithm>
#include <cmath>

#include "engine/tween/tween_manager.h"

namespace sg {

using tween_detail::ComponentCount;
using tween_detail::FullMask;
using tween_detail::Pack3;
using tween_detail::PackQ;
using tween_detail::TweenKind;
using tween_detail::TweenValue;
using tween_detail::Unpack3;
using tween_detail::UnpackQ;
using tween_detail::ValueTraits;

namespace {

// The SplitMix64 mixing step. The additions and multiplications are meant to wrap, which unsigned
// arithmetic guarantees.
std::uint64_t Mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}
// A uniform number in [0, 1) that depends only on (seed, n).
float Hash01(std::uint64_t seed, std::uint64_t n) {
    // The shift leaves 24 bits, which a float holds exactly. The largest result is (2^24 - 1) /
    // 2^24, so 1 is never reached.
    return static_cast<float>(Mix(seed ^ Mix(n)) >> 40) / static_cast<float>(1u << 24);
}

}  // namespace

void TweenManager::UpdateTween(std::uint32_t i, std::uint32_t g, float dt) {
    TweenRecord& r = T(i);
    // Tested before the pause check, so a paused tween also dies with its target. It dies without
    // firing OnKill.
    if (r.TargetGone()) {
        KillTween(i, false);
        return;
    }
    if (!r.playing) return;
    r.updatedOnce = true;
    if (r.delayLeft > 0) {
        r.delayLeft -= dt;
        if (r.delayLeft > 0) return;
        // The time left over after the delay goes into the tween: with 0.1 s of delay left and a
        // step of 0.25 s, it moves 0.15 s in this update.
        dt = -r.delayLeft;
        r.delayLeft = 0;
    }
    // Runs after the delay, so the start value is the one found at that moment. It must precede
    // the duration test because it can change the duration of a speed-based tween.
    if (!r.startupDone) Startup(r);
    bool finished = false;
    // Without a duration the tween ends at once, whatever its loop count, and the division below
    // is never reached with 0.
    if (r.duration <= 0) {
        finished = true;
    } else {
        r.position += dt;
        if (r.position >= r.duration) {
            // A long step can cross several loops. With a duration of 1 and a position of 2.3, two
            // are crossed: the tween goes on at 0.3 if it has 5 loops and finishes if it has 2.
            const double crossed = std::floor(static_cast<double>(r.position) / r.duration);
            if (r.loops >= 0 && r.completedLoops + crossed >= r.loops) {
                finished = true;
            } else {
                r.completedLoops += static_cast<int>(crossed);
                // Rounding could leave a tiny negative remainder, hence the lower bound of 0.
                r.position = std::max(0.0f, static_cast<float>(r.position - crossed * r.duration));
            }
        }
    }
    if (finished) {
        ApplyEnd(r);
    } else {
        ApplyAt(r, r.completedLoops, r.position);
    }
    if (r.onUpdate) {
        // Copied because the callback may kill this tween, which clears the callbacks in the
        // record. The generation check afterwards stops a dead tween from being finished.
        TweenCallback cb = r.onUpdate;
        cb.Invoke();
        if (!LiveTween(i, g)) return;
    }
    if (finished) FinishTween(i, g);
}

void TweenManager::Startup(TweenRecord& r) {
    switch (r.kind) {
        case TweenKind::Call:
            r.startupDone = true;
            return;
        case TweenKind::Shake:
            r.start = r.accessor.get(r.accessor);
            // One seed per shake: every waypoint is derived from it, so the same position gives
            // the same offset each time it is evaluated.
            r.seed = random.Next();
            // 10 vibrato over 0.5 s gives 5 segments. At least 2 are needed for one waypoint to
            // lie between the two resting ends.
            r.segments = std::max(2, static_cast<int>(std::lround(r.vibrato * r.duration)));
            r.startupDone = true;
            return;
        case TweenKind::Value:
            Setup(r, nullptr, false);
            return;
    }
}

// Start, end and change of a value tween: from the current value to the given one, or (`from`)
// from the given one back to the current one, or from `fromValue` to the given one.
void TweenManager::Setup(TweenRecord& r, const TweenValue* fromValue, bool from) {
    const bool quaternion = r.valueKind == TweenValueKind::Quaternion;
    // On the Euler path the angles are interpolated as plain numbers, so turns beyond 360 degrees
    // survive; a slerp between two rotations would lose them.
    r.eulerPath = quaternion && r.eulerEnd && (r.rotateMode == RotateMode::FastBeyond360 || r.relative);
    const bool slerp = quaternion && !r.eulerPath;
    TweenValue current = r.accessor.get(r.accessor);
    TweenValue given = r.given;
    if (quaternion) {
        if (r.eulerPath) {
            current = Pack3(UnpackQ(current).eulerAngles());
        } else if (r.eulerEnd) {
            given = PackQ(Quaternion::Euler(Unpack3(given)));
        }
    }
    auto add = [slerp](const TweenValue& a, const TweenValue& b) {
        if (slerp) return PackQ((UnpackQ(a) * UnpackQ(b)).normalized());
        TweenValue s;
        for (int c = 0; c < 4; ++c) s.v[c] = a.v[c] + b.v[c];
        return s;
    };
    // With a current value of 2 and a relative given value of 5, a plain tween runs from 2 to 7,
    // `from` runs from 7 to 2, and a `fromValue` of 1 runs from 1 to 6.
    if (fromValue) {
        r.start = *fromValue;
        r.end = r.relative ? add(r.start, given) : given;
    } else if (from) {
        r.start = r.relative ? add(current, given) : given;
        r.end = current;
    } else {
        r.start = current;
        r.end = r.relative ? add(current, given) : given;
    }
    for (int c = 0; c < 4; ++c) r.change.v[c] = r.end.v[c] - r.start.v[c];
    r.startupDone = true;
    // Comes last because it measures the distance from `start`, `end` and `change`.
    ComputeDuration(r);
}

void TweenManager::ComputeDuration(TweenRecord& r) {
    if (!r.speedBased || r.kind != TweenKind::Value) {
        r.duration = r.durationGiven;
        return;
    }
    float distance = 0;
    if (r.valueKind == TweenValueKind::Quaternion && !r.eulerPath) {
        distance = Quaternion::Angle(UnpackQ(r.start), UnpackQ(r.end));
    } else {
        const int n = r.eulerPath ? 3 : ComponentCount(r.valueKind);
        float sum = 0;
        for (int c = 0; c < n; ++c)
            if (r.eulerPath || (r.axisMask & (1u << c))) sum += r.change.v[c] * r.change.v[c];
        distance = std::sqrt(sum);
    }
    r.duration = r.durationGiven > 0 ? distance / r.durationGiven : 0.0f;
}

void TweenManager::ApplyAt(TweenRecord& r, int loopIndex, float position) {
    if (r.kind == TweenKind::Call) return;
    float t = r.duration > 0 ? Mathf::Clamp01(position / r.duration) : 1.0f;
    // Time is mirrored before easing, so odd loops retrace the same curve backwards: a quarter
    // into loop 1 reads the curve at 0.75.
    if (r.loopType == LoopType::Yoyo && (loopIndex & 1)) t = 1.0f - t;
    const float e = r.customEase ? r.customEase(t) : Eases::Evaluate(r.ease, t, r.easeParam, r.easePeriod);
    if (r.kind == TweenKind::Shake) {
        Write(r, Pack3(Unpack3(r.start) + ShakeOffset(r, e)));
        return;
    }
    if (r.valueKind == TweenValueKind::Quaternion && !r.eulerPath) {
        Write(r, PackQ(Quaternion::SlerpUnclamped(UnpackQ(r.start), UnpackQ(r.end), e)));
        return;
    }
    // Each finished loop shifts the value by one whole change. From 0 with a change of 10, halfway
    // through loop 2 (e = 0.5) gives 25.
    const float f = e + (r.loopType == LoopType::Incremental ? static_cast<float>(loopIndex) : 0.0f);
    TweenValue v;
    for (int c = 0; c < 4; ++c) v.v[c] = r.start.v[c] + r.change.v[c] * f;
    Write(r, v);
}

void TweenManager::ApplyEnd(TweenRecord& r) {
    r.position = r.duration;
    if (r.loops < 0) {
        ApplyAt(r, r.completedLoops, r.duration);
        return;
    }
    r.completedLoops = r.loops;
    // Loop indices start at 0, so the last one is `loops - 1`. A yoyo with 2 loops ends on index
    // 1, which is mirrored, and so lands on its start value.
    ApplyAt(r, r.loops - 1, r.duration);
}

void TweenManager::Write(TweenRecord& r, const TweenValue& v) {
    // The three angles form one rotation, so this path ignores the axis mask, as ComputeDuration
    // does.
    if (r.eulerPath) {
        r.accessor.set(r.accessor, PackQ(Quaternion::Euler(v.v[0], v.v[1], v.v[2])));
        return;
    }
    const std::uint8_t full = FullMask(r.valueKind);
    if ((r.axisMask & full) == full) {
        r.accessor.set(r.accessor, v);
        return;
    }
    // The unmasked components are read afresh at each write, so other code or another tween can
    // move them meanwhile.
    TweenValue current = r.accessor.get(r.accessor);
    for (int c = 0; c < 4; ++c)
        if (r.axisMask & (1u << c)) current.v[c] = v.v[c];
    r.accessor.set(r.accessor, current);
}

// The shake passes through `segments` waypoints, evenly spaced in (eased) time: the start value,
// then points on alternating sides whose distance on each axis is that axis's strength (times
// cos of a random angle up to `randomness` degrees; times a linear fade with fadeOut), then the
// start value again. Between waypoints it moves along a half cosine, so it turns smoothly.
Vector3 TweenManager::ShakeOffset(const TweenRecord& r, float fraction) const {
    const int n = r.segments;
    auto waypoint = [&r, n](int k) {
        Vector3 w;
        if (k <= 0 || k >= n) return w;
        // With strength 1, randomness 0, fade and 4 segments, the waypoints are 0, 0.75, -0.5,
        // 0.25 and 0. A fraction of 0.375 falls halfway between 0.75 and -0.5 and gives 0.125.
        const float side = (k & 1) ? 1.0f : -1.0f;
        const float fade = r.fadeOut ? 1.0f - static_cast<float>(k) / static_cast<float>(n) : 1.0f;
        for (int axis = 0; axis < 3; ++axis) {
            const float u =
                Hash01(r.seed, static_cast<std::uint64_t>(k) * 3u + static_cast<std::uint64_t>(axis));
            const float deviation = (2.0f * u - 1.0f) * r.randomness * Mathf::Deg2Rad;
            w[axis] = r.strength[axis] * side * fade * std::cos(deviation);
        }
        return w;
    };
    const float x = Mathf::Clamp01(fraction) * static_cast<float>(n);
    int k = static_cast<int>(std::floor(x));
    float f = x - static_cast<float>(k);
    // A fraction of 1 is treated as the end of the last segment, not the start of one past it.
    if (k >= n) {
        k = n - 1;
        f = 1.0f;
    }
    const Vector3 a = waypoint(k);
    const Vector3 b = waypoint(k + 1);
    const float s = 0.5f - 0.5f * std::cos(Mathf::PI * f);
    return a + (b - a) * s;
}

void TweenManager::FinishTween(std::uint32_t i, std::uint32_t g) {
    TweenRecord& r = T(i);
    if (r.onComplete) {
        TweenCallback cb = r.onComplete;
        cb.Invoke();
        // The completion callback may itself have killed the tween, in which case OnKill has been
        // dealt with already.
        if (!LiveTween(i, g)) return;
    }
    KillTween(i, true);
}

void TweenManager::CompleteTween(std::uint32_t i, std::uint32_t g) {
    TweenRecord& r = T(i);
    if (r.TargetGone()) {
        KillTween(i, false);
        return;
    }
    // Completing skips the remaining delay, but a tween that has not started must still read its
    // start value before its end can be written.
    r.delayLeft = 0;
    if (!r.startupDone) Startup(r);
    ApplyEnd(r);
    FinishTween(i, g);
}

void TweenManager::KillTween(std::uint32_t i, bool fireOnKill) {
    TweenRecord& r = T(i);
    // Makes a second kill of the same record do nothing, so its slot is not freed twice.
    if (!r.live) return;
    // Copied first, because the record's callbacks are cleared before this one is invoked.
    TweenCallback cb = fireOnKill ? r.onKill : TweenCallback{};
    tweens.Retire(i);
    r.onComplete = r.onUpdate = r.onKill = TweenCallback{};
    // The slot is handed out again only after the callback, so it cannot be reused under it.
    cb.Invoke();
    tweens.Free(i);
}

}  // namespace sg
