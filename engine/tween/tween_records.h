#pragma once
// The records behind tween and sequence handles, kept in the manager's pools. Internal to the
// tween library: game code reaches them only through Tween and Sequence handles.
#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/tween/tween.h"

namespace sg::tween_detail {

enum class TweenKind : std::uint8_t { Value, Shake, Call };

// Timeline positions of Sequence::Append and Sequence::Join.
constexpr float kAppend = -1.0f;
constexpr float kJoin = -2.0f;
// Timeline elements reserved per sequence record; a longer sequence grows its record once.
constexpr std::size_t kItemsPerSequence = 16;

// What a tween and a sequence both have: the pool's slot state, play state, loops, time and the
// object whose destruction stops them.
struct Timing {
    std::uint32_t generation = 1;
    bool live = false;
    bool playing = true;
    bool independent = false;
    bool updatedOnce = false;
    int loops = 1;
    int completedLoops = 0;
    float delay = 0;
    float delayLeft = 0;
    float duration = 0;  // seconds of one loop
    float position = 0;  // seconds into the current loop
    std::int64_t createdFrame = -1;
    bool hasTarget = false;
    std::uint32_t targetSlot = 0;
    std::uint32_t targetGeneration = 0;
    TweenCallback onComplete, onUpdate, onKill;

    bool TargetGone() const { return hasTarget && !ObjectRegistry::Alive(targetSlot, targetGeneration); }
    void SetTarget(const Object* target) {
        hasTarget = target != nullptr;
        targetSlot = target ? target->SlotIndex() : 0;
        targetGeneration = target ? target->Generation() : 0;
    }
    bool Targets(std::uint32_t slot, std::uint32_t gen) const {
        return hasTarget && targetSlot == slot && targetGeneration == gen;
    }
};

struct TweenRecord : Timing {
    TweenKind kind = TweenKind::Value;
    TweenValueKind valueKind = TweenValueKind::None;
    std::uint8_t axisMask = static_cast<std::uint8_t>(TweenAxis::All);
    bool eulerEnd = false;
    bool eulerPath = false;  // Euler angles are interpolated (decided at startup)
    RotateMode rotateMode = RotateMode::Fast;
    bool speedBased = false;
    bool relative = false;
    bool startupDone = false;
    Ease ease = Ease::OutQuad;
    float easeParam = -1;
    float easePeriod = 0;
    EaseFunction customEase = nullptr;
    LoopType loopType = LoopType::Restart;
    float durationGiven = 0;     // seconds, or units per second when speed-based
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

    void Reset() {
        const std::uint32_t g = generation;
        *this = TweenRecord{};
        generation = g;
    }
};

struct SequenceRecord : Timing {
    struct Item {
        bool isCallback = false;
        float start = 0;
        float length = 0;
        std::uint32_t tweenIndex = 0;
        std::uint32_t tweenGeneration = 0;
        TweenCallback callback;
    };
    bool fresh = true;  // the current loop has not played yet: elements at its start are due
    bool finished = false;
    float lastStart = 0;
    std::vector<Item> items;  // by start time; equal starts in the order added

    SequenceRecord() { items.reserve(kItemsPerSequence); }
    // Back to the defaults, keeping the generation and the reserved timeline.
    void Reset() {
        const std::uint32_t g = generation;
        static_cast<Timing&>(*this) = Timing{};
        generation = g;
        fresh = true;
        finished = false;
        lastStart = 0;
        items.clear();
    }
};

inline int ComponentCount(TweenValueKind k) {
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
inline std::uint8_t FullMask(TweenValueKind k) {
    return static_cast<std::uint8_t>((1u << ComponentCount(k)) - 1u);
}

inline TweenValue Pack3(Vector3 v) {
    return ValueTraits<Vector3>::Pack(v);
}
inline Vector3 Unpack3(const TweenValue& t) {
    return ValueTraits<Vector3>::Unpack(t);
}
inline TweenValue PackQ(Quaternion q) {
    return ValueTraits<Quaternion>::Pack(q);
}
inline Quaternion UnpackQ(const TweenValue& t) {
    return ValueTraits<Quaternion>::Unpack(t);
}

}  // namespace sg::tween_detail
