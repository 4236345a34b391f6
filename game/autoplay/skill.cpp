/*
 * Keeps the table of skill levels and copies a row into a Skill, looked up by level or by name. It
 * also makes pseudo-random numbers and turns vectors by a random angle. Each draw advances one
 * 64-bit state, so the same starting state and order of calls repeat the same results.
 */
#include "game/autoplay/skill.h"

#include <cmath>

namespace silkgrove {

namespace {

// Every skill by name, with the slips it makes; the perfect player makes none.
struct NamedSkill {
    Skill::Level level;
    const char* name;
    float reactionMin, reactionMax, aimError, drift, lateSwipeChance, lateSwipeSeconds, missedSwipeChance,
        wrongTapChance;
};
constexpr NamedSkill kSkills[] = {
    {Skill::Level::Perfect, "perfect", 0, 0, 0, 0, 0, 0, 0, 0},
    {Skill::Level::Good, "good", 0.1f, 0.35f, 3, 6, 0.15f, 0.4f, 0.05f, 0.1f},
    {Skill::Level::Casual, "casual", 0.25f, 0.8f, 8, 15, 0.3f, 0.8f, 0.15f, 0.25f},
};

const NamedSkill& Entry(Skill::Level level) {
    for (const NamedSkill& e : kSkills)
        if (e.level == level) return e;
    // A level without a row gets the first one, so the perfect row must stay on top.
    return kSkills[0];
}

}  // namespace

const char* Skill::Name() const {
    return Entry(level).name;
}

Skill Skill::Of(Level level) {
    const NamedSkill& e = Entry(level);
    Skill s;
    s.level = e.level;
    s.reactionMin = e.reactionMin;
    s.reactionMax = e.reactionMax;
    s.aimError = e.aimError;
    s.drift = e.drift;
    s.lateSwipeChance = e.lateSwipeChance;
    s.lateSwipeSeconds = e.lateSwipeSeconds;
    s.missedSwipeChance = e.missedSwipeChance;
    s.wrongTapChance = e.wrongTapChance;
    return s;
}

// The whole name must match, case included: "Good" gives nullopt.
std::optional<Skill> Skill::Named(std::string_view name) {
    for (const NamedSkill& e : kSkills)
        if (name == e.name) return Of(e.level);
    return std::nullopt;
}

float SkillDice::Unit() {
    // splitmix64
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    z ^= z >> 31;
    // The top 24 bits fit a float exactly, so the largest result is 16777215/16777216 and rounding
    // never yields 1.
    return static_cast<float>(z >> 40) * (1.0f / 16777216.0f);
}

sg::Vector2 SkillDice::Turn(sg::Vector2 v, float degrees) {
    // A zero or negative spread returns v unchanged, before Between is called.
    if (degrees <= 0) return v;
    const float a = Between(-degrees, degrees) * 3.14159265f / 180.0f;
    const float c = std::cos(a), s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace silkgrove
