#pragma once
// The engine's global random generator. Seedable, so a run with the same seed is the same run.
// Float ranges include both ends; integer ranges exclude the upper bound.
#include <cstdint>

namespace sg {

class Random {
public:
    static void InitState(std::uint64_t seed);
    // Uniform float in [0, 1], both ends included.
    static float Value();
    // Uniform float in [min, max], both ends included (arguments may come in either order).
    static float Range(float min, float max);
    // Uniform integer in [min, max); returns min when max <= min.
    static int Range(int min, int max);
    // Raw 64 bits from the generator.
    static std::uint64_t Next();
};

// A small, fast, seedable generator (xoshiro256**), for owners that want a stream of their own.
class RandomStream {
public:
    explicit RandomStream(std::uint64_t seed = 0x5eed5eedULL) { Seed(seed); }
    void Seed(std::uint64_t seed);
    std::uint64_t Next();
    // Uniform integer in [0, bound); 0 when bound <= 0.
    int Below(int bound);
    // Uniform float in [0, 1], both ends included.
    float UnitInclusive();

private:
    std::uint64_t s[4]{};
};

}  // namespace sg
