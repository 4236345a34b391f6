#include "engine/tween/tween_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"

namespace sg {

using tween_detail::Accessor;
using tween_detail::TweenValue;
using tween_detail::ValueTraits;

namespace {

constexpr std::uint32_t kChunkBits = 6;
constexpr std::uint32_t kChunkSize = 1u << kChunkBits;
// Timeline elements reserved per sequence record; a longer sequence grows its record once.
constexpr std::size_t kItemsPerSequence = 16;
constexpr float kAppend = -1.0f;
constexpr float kJoin = -2.0f;

enum class TweenKind : std::uint8_t { Value, Shake, Call };

int ComponentCount(TweenValueKind k) {
    switch (k) {
        case TweenValueKind::None:
            return 0;
        case TweenValueKind::Float:
            return 1;
        case TweenValueKind::Vector2:
            return 2;
        case TweenValueKind::Vector3:
            return 3;
        case TweenValueKind::Color:
        case TweenValueKind::Quaternion:
            return 4;
    }
    return 0;
}
std::uint8_t FullMask(TweenValueKind k) {
    return static_cast<std::uint8_t>((1u << ComponentCount(k)) - 1u);
}

TweenValue Pack3(Vector3 v) {
    return ValueTraits<Vector3>::Pack(v);
}
Vector3 Unpack3(const TweenValue& t) {
    return ValueTraits<Vector3>::Unpack(t);
}
TweenValue PackQ(Quaternion q) {
    return ValueTraits<Quaternion>::Pack(q);
}
Quaternion UnpackQ(const TweenValue& t) {
    return ValueTraits<Quaternion>::Unpack(t);
}

std::uint64_t Mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}
// A uniform number in [0, 1) that depends only on (seed, n).
float Hash01(std::uint64_t seed, std::uint64_t n) {
    return static_cast<float>(Mix(seed ^ Mix(n)) >> 40) / static_cast<float>(1u << 24);
}

std::uint32_t NextGeneration(std::uint32_t g) {
    return g + 1 == 0 ? 1 : g + 1;
}

}  // namespace

struct TweenManager::TweenRecord {
    std::uint32_t generation = 1;
    bool live = false;
    TweenKind kind = TweenKind::Value;
    TweenValueKind valueKind = TweenValueKind::None;
    std::uint8_t axisMask = static_cast<std::uint8_t>(TweenAxis::All);
    bool eulerEnd = false;
    bool eulerPath = false;  // Euler angles are interpolated (decided at startup)
    RotateMode rotateMode = RotateMode::Fast;
    bool speedBased = false;
    bool relative = false;
    bool independent = false;
    bool playing = true;
    bool startupDone = false;
    bool updatedOnce = false;
    Ease ease = Ease::OutQuad;
    float easeParam = -1;
    float easePeriod = 0;
    EaseFunction customEase = nullptr;
    LoopType loopType = LoopType::Restart;
    int loops = 1;
    int completedLoops = 0;
    float durationGiven = 0;  // seconds, or units per second when speed-based
    float duration = 0;       // seconds of one loop
    float delay = 0;
    float delayLeft = 0;
    float position = 0;  // seconds into the current loop
    std::int64_t createdFrame = -1;
    bool hasTarget = false;
    std::uint32_t targetSlot = 0;
    std::uint32_t targetGeneration = 0;
    std::uint32_t sequence = 0;  // owning sequence's index + 1; 0 = standalone
    Accessor accessor;
    TweenValue given;  // the end value (or offset) as given
    TweenValue start, end, change;
    // Shakes.
    Vector3 strength;
    float vibrato = 10;
    float randomness = 90;
    bool fadeOut = true;
    int segments = 2;
    std::uint64_t seed = 0;
    TweenCallback onComplete, onUpdate, onKill;
};

struct TweenManager::SequenceRecord {
    struct Item {
        bool isCallback = false;
        float start = 0;
        float length = 0;
        std::uint32_t tweenIndex = 0;
        std::uint32_t tweenGeneration = 0;
        TweenCallback callback;
    };
    std::uint32_t generation = 1;
    bool live = false;
    bool playing = true;
    bool independent = false;
    bool updatedOnce = false;
    bool fresh = true;  // the current loop has not played yet: elements at its start are due
    bool finished = false;
    int loops = 1;
    int completedLoops = 0;
    float delay = 0;
    float delayLeft = 0;
    float duration = 0;
    float position = 0;
    float lastStart = 0;
    std::int64_t createdFrame = -1;
    bool hasOwner = false;
    std::uint32_t ownerSlot = 0;
    std::uint32_t ownerGeneration = 0;
    std::vector<Item> items;  // by start time; equal starts in the order added
    TweenCallback onComplete, onUpdate, onKill;

    void Reset() {
        playing = true;
        independent = updatedOnce = finished = hasOwner = false;
        fresh = true;
        loops = 1;
        completedLoops = 0;
        delay = delayLeft = duration = position = lastStart = 0;
        createdFrame = -1;
        ownerSlot = ownerGeneration = 0;
        items.clear();
        onComplete = onUpdate = onKill = TweenCallback{};
    }
};

// ---------------------------------------------------------------- pools

TweenManager::TweenManager() {
    SetCapacity(200, 50);
}
TweenManager::~TweenManager() = default;

TweenManager& TweenManager::Of(Engine& engine) {
    TweenManager& m = engine.System<TweenManager>();
    m.engine = &engine;
    return m;
}

void TweenManager::SetCapacity(int tweens, int sequences) {
    tweenCap = std::max(1, tweens);
    sequenceCap = std::max(1, sequences);
    EnsureTweenSlots(static_cast<std::uint32_t>(tweenCap));
    EnsureSequenceSlots(static_cast<std::uint32_t>(sequenceCap));
    active.reserve(2 * static_cast<std::size_t>(tweenCap + sequenceCap));
}

TweenManager::TweenRecord& TweenManager::T(std::uint32_t i) const {
    return tweenChunks[i >> kChunkBits][i & (kChunkSize - 1)];
}
TweenManager::SequenceRecord& TweenManager::S(std::uint32_t i) const {
    return sequenceChunks[i >> kChunkBits][i & (kChunkSize - 1)];
}
TweenManager::TweenRecord* TweenManager::LiveTween(std::uint32_t i, std::uint32_t g) const {
    if (i >= tweenSlots) return nullptr;
    TweenRecord& r = T(i);
    return r.live && r.generation == g ? &r : nullptr;
}
TweenManager::SequenceRecord* TweenManager::LiveSequence(std::uint32_t i, std::uint32_t g) const {
    if (i >= sequenceSlots) return nullptr;
    SequenceRecord& s = S(i);
    return s.live && s.generation == g ? &s : nullptr;
}

void TweenManager::EnsureTweenSlots(std::uint32_t count) {
    if (tweenSlots >= count) return;
    const std::size_t chunks = (count + kChunkSize - 1) / kChunkSize;
    tweenChunks.reserve(chunks);
    freeTweens.reserve(chunks * kChunkSize);
    while (tweenChunks.size() < chunks) {
        tweenChunks.push_back(std::make_unique<TweenRecord[]>(kChunkSize));
        const std::uint32_t base = tweenSlots;
        tweenSlots += kChunkSize;
        for (std::uint32_t k = kChunkSize; k-- > 0;) freeTweens.push_back(base + k);
    }
}

void TweenManager::EnsureSequenceSlots(std::uint32_t count) {
    if (sequenceSlots >= count) return;
    const std::size_t chunks = (count + kChunkSize - 1) / kChunkSize;
    sequenceChunks.reserve(chunks);
    freeSequences.reserve(chunks * kChunkSize);
    while (sequenceChunks.size() < chunks) {
        sequenceChunks.push_back(std::make_unique<SequenceRecord[]>(kChunkSize));
        SequenceRecord* chunk = sequenceChunks.back().get();
        for (std::uint32_t k = 0; k < kChunkSize; ++k) chunk[k].items.reserve(kItemsPerSequence);
        const std::uint32_t base = sequenceSlots;
        sequenceSlots += kChunkSize;
        for (std::uint32_t k = kChunkSize; k-- > 0;) freeSequences.push_back(base + k);
    }
}

std::int64_t TweenManager::CurrentFrame() const {
    return engine ? engine->time().frameCount : -1;
}

std::uint32_t TweenManager::AllocTween() {
    if (liveTweens >= tweenCap) {
        const int grown = tweenCap * 2;
        Log::Warning("Tweens: more than " + std::to_string(tweenCap) +
                     " tweens at once; the capacity grows to " + std::to_string(grown) +
                     " (set the usual peak with SetCapacity)");
        tweenCap = grown;
        EnsureTweenSlots(static_cast<std::uint32_t>(grown));
        active.reserve(2 * static_cast<std::size_t>(tweenCap + sequenceCap));
    }
    // A kill callback that starts a tween runs while its own slot is not free yet.
    if (freeTweens.empty()) EnsureTweenSlots(tweenSlots + kChunkSize);
    const std::uint32_t i = freeTweens.back();
    freeTweens.pop_back();
    TweenRecord& r = T(i);
    const std::uint32_t g = r.generation;
    r = TweenRecord{};
    r.generation = g;
    r.live = true;
    ++liveTweens;
    return i;
}

std::uint32_t TweenManager::AllocSequence() {
    if (liveSequences >= sequenceCap) {
        const int grown = sequenceCap * 2;
        Log::Warning("Tweens: more than " + std::to_string(sequenceCap) +
                     " sequences at once; the capacity grows to " + std::to_string(grown) +
                     " (set the usual peak with SetCapacity)");
        sequenceCap = grown;
        EnsureSequenceSlots(static_cast<std::uint32_t>(grown));
        active.reserve(2 * static_cast<std::size_t>(tweenCap + sequenceCap));
    }
    if (freeSequences.empty()) EnsureSequenceSlots(sequenceSlots + kChunkSize);
    const std::uint32_t i = freeSequences.back();
    freeSequences.pop_back();
    SequenceRecord& s = S(i);
    s.Reset();
    s.live = true;
    ++liveSequences;
    return i;
}

Tween TweenManager::NewTween(std::uint32_t i, Object* target) {
    TweenRecord& r = T(i);
    r.createdFrame = CurrentFrame();
    r.ease = defaultEaseValue;
    if (target) {
        r.hasTarget = true;
        r.targetSlot = target->SlotIndex();
        r.targetGeneration = target->Generation();
    }
    active.push_back({i, r.generation, false});
    return Tween(this, i, r.generation);
}

// ---------------------------------------------------------------- making

Tween TweenManager::CreateTween(const tween_detail::ValueTweenDesc& desc) {
    if (!desc.accessor.get || !desc.accessor.set)
        throw EngineError("Tweens: a value tween needs a getter and a setter");
    if (desc.kind == TweenValueKind::None) throw EngineError("Tweens: a value tween needs a value type");
    const std::uint32_t i = AllocTween();
    TweenRecord& r = T(i);
    r.kind = TweenKind::Value;
    r.valueKind = desc.kind;
    r.accessor = desc.accessor;
    r.given = desc.end;
    r.durationGiven = r.duration = std::max(0.0f, desc.duration);
    const std::uint8_t full = FullMask(desc.kind);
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
    r.ease = Ease::Linear;
    return t;
}

Tween TweenManager::DelayedCall(float delay, TweenCallback callback, bool ignoreTimeScale, Object* owner) {
    const std::uint32_t i = AllocTween();
    TweenRecord& r = T(i);
    r.kind = TweenKind::Call;
    r.durationGiven = r.duration = std::max(0.0f, delay);
    r.independent = ignoreTimeScale;
    r.onComplete = callback;
    Tween t = NewTween(i, owner);
    r.ease = Ease::Linear;
    return t;
}

Sequence TweenManager::CreateSequence(Object* owner) {
    const std::uint32_t i = AllocSequence();
    SequenceRecord& s = S(i);
    s.createdFrame = CurrentFrame();
    if (owner) {
        s.hasOwner = true;
        s.ownerSlot = owner->SlotIndex();
        s.ownerGeneration = owner->Generation();
    }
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
        const Entry en = active[k];
        if (en.sequence) {
            SequenceRecord* s = LiveSequence(en.index, en.generation);
            if (!s) continue;
            const float dt = s->createdFrame == frame ? 0.0f : (s->independent ? unscaled : scaled);
            UpdateSequence(en.index, en.generation, dt);
        } else {
            TweenRecord* r = LiveTween(en.index, en.generation);
            if (!r || r->sequence) continue;
            const float dt = r->createdFrame == frame ? 0.0f : (r->independent ? unscaled : scaled);
            UpdateTween(en.index, en.generation, dt);
        }
    }
    active.erase(std::remove_if(active.begin(), active.end(),
                                [this](const Entry& en) {
                                    return en.sequence ? !LiveSequence(en.index, en.generation)
                                                       : !LiveTween(en.index, en.generation);
                                }),
                 active.end());
}

bool TweenManager::TargetGone(const TweenRecord& r) const {
    return r.hasTarget && !ObjectRegistry::Alive(r.targetSlot, r.targetGeneration);
}

void TweenManager::UpdateTween(std::uint32_t i, std::uint32_t g, float dt) {
    TweenRecord& r = T(i);
    if (TargetGone(r)) {
        KillTween(i, false);
        return;
    }
    if (!r.playing) return;
    r.updatedOnce = true;
    if (r.delayLeft > 0) {
        r.delayLeft -= dt;
        if (r.delayLeft > 0) return;
        dt = -r.delayLeft;
        r.delayLeft = 0;
    }
    if (!r.startupDone) Startup(r);
    bool finished = false;
    if (r.duration <= 0) {
        finished = true;
    } else {
        r.position += dt;
        if (r.position >= r.duration) {
            const double crossed = std::floor(static_cast<double>(r.position) / r.duration);
            if (r.loops >= 0 && r.completedLoops + crossed >= r.loops) {
                finished = true;
            } else {
                r.completedLoops += static_cast<int>(crossed);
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
            r.seed = random.Next();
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
    ApplyAt(r, r.loops - 1, r.duration);
}

void TweenManager::Write(TweenRecord& r, const TweenValue& v) {
    if (r.eulerPath) {
        r.accessor.set(r.accessor, PackQ(Quaternion::Euler(v.v[0], v.v[1], v.v[2])));
        return;
    }
    const std::uint8_t full = FullMask(r.valueKind);
    if ((r.axisMask & full) == full) {
        r.accessor.set(r.accessor, v);
        return;
    }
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
        if (!LiveTween(i, g)) return;
    }
    KillTween(i, true);
}

void TweenManager::CompleteTween(std::uint32_t i, std::uint32_t g) {
    TweenRecord& r = T(i);
    if (TargetGone(r)) {
        KillTween(i, false);
        return;
    }
    r.delayLeft = 0;
    if (!r.startupDone) Startup(r);
    ApplyEnd(r);
    FinishTween(i, g);
}

void TweenManager::KillTween(std::uint32_t i, bool fireOnKill) {
    TweenRecord& r = T(i);
    if (!r.live) return;
    TweenCallback cb = fireOnKill ? r.onKill : TweenCallback{};
    r.live = false;
    r.generation = NextGeneration(r.generation);
    r.onComplete = r.onUpdate = r.onKill = TweenCallback{};
    --liveTweens;
    // The slot is handed out again only after the callback, so it cannot be reused under it.
    cb.Invoke();
    freeTweens.push_back(i);
}

// ---------------------------------------------------------------- sequences

void TweenManager::UpdateSequence(std::uint32_t i, std::uint32_t g, float dt) {
    SequenceRecord& s = S(i);
    if (s.hasOwner && !ObjectRegistry::Alive(s.ownerSlot, s.ownerGeneration)) {
        KillSequence(i, false);
        return;
    }
    if (!s.playing) return;
    s.updatedOnce = true;
    if (s.delayLeft > 0) {
        s.delayLeft -= dt;
        if (s.delayLeft > 0) return;
        dt = -s.delayLeft;
        s.delayLeft = 0;
    }
    if (!Advance(i, g, dt)) return;
    if (s.onUpdate) {
        TweenCallback cb = s.onUpdate;
        cb.Invoke();
        if (!LiveSequence(i, g)) return;
    }
    if (s.finished) FinishSequence(i, g);
}

// Moves the timeline on by dt, through as many loop ends as dt covers. False if the sequence died.
bool TweenManager::Advance(std::uint32_t i, std::uint32_t g, float dt) {
    SequenceRecord& s = S(i);
    if (s.duration <= 0) {
        // Nothing to wait for: the elements run once, whatever the loops.
        if (!Goto(i, g, 0, 0, true, true)) return false;
        s.finished = true;
        return true;
    }
    float remaining = dt;
    for (;;) {
        const float to = s.position + remaining;
        if (to < s.duration) {
            if (!Goto(i, g, s.position, to, s.fresh, true)) return false;
            s.position = to;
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
    SequenceRecord& s = S(i);
    for (std::size_t k = 0; k < s.items.size(); ++k) {
        const SequenceRecord::Item& item = s.items[k];
        const float start = item.start;
        if (start > to) break;
        const float end = start + item.length;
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
    if (TargetGone(*r)) {
        KillTween(ti, false);
        return false;
    }
    float t = local - r->delay;
    if (t < 0) {
        if (!r->startupDone) return false;
        t = 0;
    }
    if (!r->startupDone) Startup(*r);
    if (r->duration <= 0 || t >= r->duration * static_cast<float>(r->loops)) {
        ApplyEnd(*r);
        return true;
    }
    const int loop = static_cast<int>(std::floor(t / r->duration));
    r->completedLoops = loop;
    r->position = t - static_cast<float>(loop) * r->duration;
    ApplyAt(*r, loop, r->position);
    return true;
}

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
    if (s.hasOwner && !ObjectRegistry::Alive(s.ownerSlot, s.ownerGeneration)) {
        KillSequence(i, false);
        return;
    }
    s.updatedOnce = true;
    s.delayLeft = 0;
    if (!Goto(i, g, s.position, s.duration, s.fresh, false)) return;
    s.position = s.duration;
    s.fresh = false;
    FinishSequence(i, g);
}

void TweenManager::KillSequence(std::uint32_t i, bool fireOnKill) {
    SequenceRecord& s = S(i);
    if (!s.live) return;
    TweenCallback cb = fireOnKill ? s.onKill : TweenCallback{};
    s.live = false;
    s.generation = NextGeneration(s.generation);
    --liveSequences;
    for (const SequenceRecord::Item& item : s.items)
        if (!item.isCallback && LiveTween(item.tweenIndex, item.tweenGeneration))
            KillTween(item.tweenIndex, fireOnKill);
    s.onComplete = s.onUpdate = s.onKill = TweenCallback{};
    cb.Invoke();
    s.items.clear();
    freeSequences.push_back(i);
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
    const float start = at == kAppend ? s.duration : (at == kJoin ? s.lastStart : at);
    const float length = r->delay + r->duration * static_cast<float>(r->loops);
    r->sequence = i + 1;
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
    s.lastStart = start;
    s.duration = std::max(s.duration, start);
}

// ---------------------------------------------------------------- control

int TweenManager::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    const std::uint32_t slot = target->SlotIndex();
    const std::uint32_t gen = target->Generation();
    int killed = 0;
    const std::size_t n = active.size();
    for (std::size_t k = 0; k < n; ++k) {
        const Entry en = active[k];
        if (en.sequence) {
            SequenceRecord* s = LiveSequence(en.index, en.generation);
            if (!s || !s->hasOwner || s->ownerSlot != slot || s->ownerGeneration != gen) continue;
            ++killed;
            if (complete) {
                CompleteSequence(en.index, en.generation);
            } else {
                KillSequence(en.index, true);
            }
        } else {
            TweenRecord* r = LiveTween(en.index, en.generation);
            if (!r || !r->hasTarget || r->targetSlot != slot || r->targetGeneration != gen) continue;
            ++killed;
            if (complete && !r->sequence) {
                CompleteTween(en.index, en.generation);
            } else {
                KillTween(en.index, true);
            }
        }
    }
    return killed;
}

int TweenManager::KillAll(bool complete) {
    int killed = 0;
    const std::size_t n = active.size();
    for (std::size_t k = 0; k < n; ++k) {
        const Entry en = active[k];
        if (en.sequence) {
            if (!LiveSequence(en.index, en.generation)) continue;
            ++killed;
            if (complete) {
                CompleteSequence(en.index, en.generation);
            } else {
                KillSequence(en.index, true);
            }
        } else {
            TweenRecord* r = LiveTween(en.index, en.generation);
            if (!r || r->sequence) continue;
            ++killed;
            if (complete) {
                CompleteTween(en.index, en.generation);
            } else {
                KillTween(en.index, true);
            }
        }
    }
    return killed;
}

bool TweenManager::IsTweening(const Object* target) const {
    if (!target) return false;
    const std::uint32_t slot = target->SlotIndex();
    const std::uint32_t gen = target->Generation();
    for (const Entry& en : active) {
        if (en.sequence) {
            const SequenceRecord* s = LiveSequence(en.index, en.generation);
            if (s && s->hasOwner && s->ownerSlot == slot && s->ownerGeneration == gen) return true;
        } else {
            const TweenRecord* r = LiveTween(en.index, en.generation);
            if (r && r->hasTarget && r->targetSlot == slot && r->targetGeneration == gen) return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- Tween handle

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

bool Tween::IsActive() const {
    auto* r = owner ? owner->LiveTween(index, generation) : nullptr;
    return r && !owner->TargetGone(*r);
}

bool Tween::IsPlaying() const {
    if (!IsActive()) return false;
    auto& r = owner->T(index);
    if (r.sequence) {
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
        r->ease = ease == Ease::Unset ? owner->defaultEaseValue : ease;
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
        if (r->sequence)
            throw EngineError("Tween::SetLoops: the tween is in a sequence; set its loops before adding it");
        r->loops = loops < 0 ? -1 : std::max(1, loops);
        r->loopType = type;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto* r = owner ? owner->LiveTween(index, generation) : nullptr) {
        if (r->sequence)
            throw EngineError("Tween::SetDelay: the tween is in a sequence; set its delay before adding it");
        if (r->updatedOnce) return *this;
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
        if (r->startupDone) owner->ComputeDuration(*r);
    }
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (auto* r = owner ? owner->LiveTween(index, generation) : nullptr) r->relative = relative;
    return *this;
}

Tween& Tween::SetUpdate(bool isIndependentUpdate) {
    if (auto* r = owner ? owner->LiveTween(index, generation) : nullptr) r->independent = isIndependentUpdate;
    return *this;
}

Tween& Tween::SetTarget(Object* target) {
    if (auto* r = owner ? owner->LiveTween(index, generation) : nullptr) {
        r->hasTarget = target != nullptr;
        r->targetSlot = target ? target->SlotIndex() : 0;
        r->targetGeneration = target ? target->Generation() : 0;
    }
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
    const std::uint8_t mask = static_cast<std::uint8_t>(axis) & full;
    r->axisMask = mask ? mask : full;
    return *this;
}

Tween& Tween::From(bool isRelative) {
    auto* r = owner ? owner->LiveTween(index, generation) : nullptr;
    if (!r) return *this;
    if (r->kind != TweenKind::Value) throw EngineError("Tween::From: only value tweens start from a value");
    if (r->updatedOnce) throw EngineError("Tween::From: the tween has already started");
    if (owner->TargetGone(*r)) return *this;
    if (isRelative) r->relative = true;
    owner->Setup(*r, nullptr, true);
    owner->Write(*r, r->start);
    return *this;
}

Tween& Tween::SetFromValue(const tween_detail::TweenValue& v, TweenValueKind kind) {
    auto* r = owner ? owner->LiveTween(index, generation) : nullptr;
    if (!r) return *this;
    if (r->kind != TweenKind::Value) throw EngineError("Tween::From: only value tweens start from a value");
    if (r->updatedOnce) throw EngineError("Tween::From: the tween has already started");
    if (owner->TargetGone(*r)) return *this;
    TweenValue from = v;
    bool fits = kind == r->valueKind;
    if (r->valueKind == TweenValueKind::Quaternion) {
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
                from = TweenValue{};
                from.v[c] = v.v[0];
                fits = true;
            }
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

Tween& Tween::OnComplete(TweenCallback callback) {
    if (auto* r = owner ? owner->LiveTween(index, generation) : nullptr) r->onComplete = callback;
    return *this;
}
Tween& Tween::OnUpdate(TweenCallback callback) {
    if (auto* r = owner ? owner->LiveTween(index, generation) : nullptr) r->onUpdate = callback;
    return *this;
}
Tween& Tween::OnKill(TweenCallback callback) {
    if (auto* r = owner ? owner->LiveTween(index, generation) : nullptr) r->onKill = callback;
    return *this;
}

void Tween::Kill(bool complete) {
    auto* r = owner ? owner->LiveTween(index, generation) : nullptr;
    if (!r) return;
    if (complete && !r->sequence) {
        owner->CompleteTween(index, generation);
    } else {
        owner->KillTween(index, true);
    }
}

void Tween::Complete() {
    auto* r = owner ? owner->LiveTween(index, generation) : nullptr;
    if (r && !r->sequence) owner->CompleteTween(index, generation);
}

void Tween::Pause() {
    if (auto* r = owner ? owner->LiveTween(index, generation) : nullptr) r->playing = false;
}
void Tween::Play() {
    if (auto* r = owner ? owner->LiveTween(index, generation) : nullptr) r->playing = true;
}

float Tween::Duration(bool includeLoops) const {
    auto* r = owner ? owner->LiveTween(index, generation) : nullptr;
    if (!r) return 0;
    const float one = r->speedBased && !r->startupDone ? r->durationGiven : r->duration;
    if (!includeLoops) return one;
    return r->loops < 0 ? -1.0f : one * static_cast<float>(r->loops);
}

float Tween::Elapsed(bool includeLoops) const {
    auto* r = owner ? owner->LiveTween(index, generation) : nullptr;
    if (!r) return 0;
    return r->position + (includeLoops ? static_cast<float>(r->completedLoops) * r->duration : 0.0f);
}

int Tween::CompletedLoops() const {
    auto* r = owner ? owner->LiveTween(index, generation) : nullptr;
    return r ? r->completedLoops : 0;
}

// ---------------------------------------------------------------- Sequence handle

bool Sequence::IsActive() const {
    auto* s = owner ? owner->LiveSequence(index, generation) : nullptr;
    return s && !(s->hasOwner && !ObjectRegistry::Alive(s->ownerSlot, s->ownerGeneration));
}
bool Sequence::IsPlaying() const {
    return IsActive() && owner->S(index).playing;
}

Sequence& Sequence::Append(Tween tween) {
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
    if (!(atPosition >= 0) || !std::isfinite(atPosition))
        throw EngineError("Sequence::Insert: a time on the timeline is a number of seconds, at least 0");
    owner->AddTween(index, generation, tween, atPosition, "Insert");
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    if (!owner) throw EngineError("Sequence::AppendInterval: the sequence is empty");
    auto& s = owner->Building(index, generation, "AppendInterval");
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
        s->loops = loops < 0 ? -1 : std::max(1, loops);
    }
    return *this;
}
Sequence& Sequence::SetDelay(float seconds) {
    if (auto* s = owner ? owner->LiveSequence(index, generation) : nullptr) {
        if (!s->updatedOnce) s->delay = s->delayLeft = std::max(0.0f, seconds);
    }
    return *this;
}
Sequence& Sequence::SetUpdate(bool isIndependentUpdate) {
    if (auto* s = owner ? owner->LiveSequence(index, generation) : nullptr)
        s->independent = isIndependentUpdate;
    return *this;
}
Sequence& Sequence::SetTarget(Object* target) {
    if (auto* s = owner ? owner->LiveSequence(index, generation) : nullptr) {
        s->hasOwner = target != nullptr;
        s->ownerSlot = target ? target->SlotIndex() : 0;
        s->ownerGeneration = target ? target->Generation() : 0;
    }
    return *this;
}
Sequence& Sequence::OnComplete(TweenCallback callback) {
    if (auto* s = owner ? owner->LiveSequence(index, generation) : nullptr) s->onComplete = callback;
    return *this;
}
Sequence& Sequence::OnUpdate(TweenCallback callback) {
    if (auto* s = owner ? owner->LiveSequence(index, generation) : nullptr) s->onUpdate = callback;
    return *this;
}
Sequence& Sequence::OnKill(TweenCallback callback) {
    if (auto* s = owner ? owner->LiveSequence(index, generation) : nullptr) s->onKill = callback;
    return *this;
}

void Sequence::Kill(bool complete) {
    if (!(owner && owner->LiveSequence(index, generation))) return;
    if (complete) {
        owner->CompleteSequence(index, generation);
    } else {
        owner->KillSequence(index, true);
    }
}
void Sequence::Complete() {
    if (owner && owner->LiveSequence(index, generation)) owner->CompleteSequence(index, generation);
}
void Sequence::Pause() {
    if (auto* s = owner ? owner->LiveSequence(index, generation) : nullptr) s->playing = false;
}
void Sequence::Play() {
    if (auto* s = owner ? owner->LiveSequence(index, generation) : nullptr) s->playing = true;
}

float Sequence::Duration(bool includeLoops) const {
    auto* s = owner ? owner->LiveSequence(index, generation) : nullptr;
    if (!s) return 0;
    if (!includeLoops) return s->duration;
    return s->loops < 0 ? -1.0f : s->duration * static_cast<float>(s->loops);
}
float Sequence::Elapsed(bool includeLoops) const {
    auto* s = owner ? owner->LiveSequence(index, generation) : nullptr;
    if (!s) return 0;
    return s->position + (includeLoops ? static_cast<float>(s->completedLoops) * s->duration : 0.0f);
}
int Sequence::CompletedLoops() const {
    auto* s = owner ? owner->LiveSequence(index, generation) : nullptr;
    return s ? s->completedLoops : 0;
}

}  // namespace sg
