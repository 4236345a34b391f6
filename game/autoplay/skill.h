#pragma once
// How well the built-in player plays. A perfect player acts on each look at once, aims and steers
// exactly and never misses; a good or a casual one reacts late, aims a few degrees off, lets the
// joystick drift off the direction it means, swipes late or too slowly to count, and taps beside
// buttons. Every slip is drawn from the player's own generator, seeded with the run's seed, so a
// run with the same seed and skill plays the same (the game's own generators are not touched).
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/math.h"

namespace silkgrove {

struct Skill {
    enum class Level { Perfect, Good, Casual };
    Level level = Level::Perfect;
    // Seconds between deciding on a new move (a walk from standstill, a swipe, a tap) and making it.
    float reactionMin = 0, reactionMax = 0;
    // Degrees: the largest error of a swipe's direction.
    float aimError = 0;
    // Degrees: the largest drift of the joystick off the direction meant, drawn for each walk.
    float drift = 0;
    // The chance that the player lets the spider walk on past the point it meant to swipe from,
    // and for how long (seconds, at most).
    float lateSwipeChance = 0;
    float lateSwipeSeconds = 0;
    // The chance that a swipe is too slow to count as one (the spider does not jump).
    float missedSwipeChance = 0;
    // The chance that a tap lands beside what it meant (a button, the screen to begin).
    float wrongTapChance = 0;

    bool Perfect() const { return level == Level::Perfect; }
    const char* Name() const;

    static Skill Of(Level level);
    // "perfect", "good" or "casual"; nothing for any other name.
    static std::optional<Skill> Named(std::string_view name);
};

// The player's own dice: a small generator of fixed output on every platform.
class SkillDice {
public:
    explicit SkillDice(std::uint64_t seed = 0) : state(seed ^ 0x5ca1ab1e0ddba11ULL) {}
    // Uniform in [0, 1).
    float Unit();
    // Uniform in [lo, hi].
    float Between(float lo, float hi) { return lo + (hi - lo) * Unit(); }
    bool Chance(float p) { return p > 0 && Unit() < p; }
    // `v` turned by a uniform angle within +-`degrees`.
    sg::Vector2 Turn(sg::Vector2 v, float degrees);

private:
    std::uint64_t state;
};

}  // namespace silkgrove
