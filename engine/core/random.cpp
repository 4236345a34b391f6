#include "engine/core/random.h"

namespace sg {
namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
std::uint64_t Rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
RandomStream& Global() {
    static RandomStream stream(0x51196047eULL);
    return stream;
}
}  // namespace

void RandomStream::Seed(std::uint64_t seed) {
    for (auto& v : s) v = SplitMix(seed);
}
std::uint64_t RandomStream::Next() {
    const std::uint64_t result = Rotl(s[1] * 5, 7) * 9;
    const std::uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}
int RandomStream::Below(int bound) {
    if (bound <= 0) return 0;
    // Lemire's multiply-shift; the tiny bias of the plain form does not matter at these bounds.
    return static_cast<int>(((Next() >> 32) * static_cast<std::uint64_t>(bound)) >> 32);
}
float RandomStream::UnitInclusive() {
    // 24 random bits over 2^24 - 1 steps, so both 0 and 1 can come out.
    return static_cast<float>(Next() >> 40) / static_cast<float>((1u << 24) - 1);
}

void Random::InitState(std::uint64_t seed) {
    Global().Seed(seed);
}
float Random::Value() {
    return Global().UnitInclusive();
}
float Random::Range(float min, float max) {
    return min + (max - min) * Global().UnitInclusive();
}
int Random::Range(int min, int max) {
    if (max <= min) return min;
    // The span may exceed an int (Range(INT_MIN, INT_MAX)): drawn in 64 bits.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    const std::uint64_t offset = ((Global().Next() >> 32) * span) >> 32;
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(offset));
}
std::uint64_t Random::Next() {
    return Global().Next();
}

}  // namespace sg
