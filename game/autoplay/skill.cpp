#include "game/autoplay/skill.h"

#include <cmath>

namespace silkgrove {

const char* Skill::Name() const {
    switch (level) {
        case Level::Good:
            return "good";
        case Level::Casual:
            return "casual";
        case Level::Perfect:
            break;
    }
    return "perfect";
}

Skill Skill::Of(Level level) {
    Skill s;
    s.level = level;
    switch (level) {
        case Level::Perfect:
            break;
        case Level::Good:
            s.reactionMin = 0.1f;
            s.reactionMax = 0.35f;
            s.aimError = 3;
            s.drift = 6;
            s.lateSwipeChance = 0.15f;
            s.lateSwipeSeconds = 0.4f;
            s.missedSwipeChance = 0.05f;
            s.wrongTapChance = 0.1f;
            break;
        case Level::Casual:
            s.reactionMin = 0.25f;
            s.reactionMax = 0.8f;
            s.aimError = 8;
            s.drift = 15;
            s.lateSwipeChance = 0.3f;
            s.lateSwipeSeconds = 0.8f;
            s.missedSwipeChance = 0.15f;
            s.wrongTapChance = 0.25f;
            break;
    }
    return s;
}

std::optional<Skill> Skill::Named(std::string_view name) {
    if (name == "perfect") return Of(Level::Perfect);
    if (name == "good") return Of(Level::Good);
    if (name == "casual") return Of(Level::Casual);
    return std::nullopt;
}

float SkillDice::Unit() {
    // splitmix64
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    z ^= z >> 31;
    return static_cast<float>(z >> 40) * (1.0f / 16777216.0f);
}

sg::Vector2 SkillDice::Turn(sg::Vector2 v, float degrees) {
    if (degrees <= 0) return v;
    const float a = Between(-degrees, degrees) * 3.14159265f / 180.0f;
    const float c = std::cos(a), s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace silkgrove
