/*
 * Turns raw random bits into bounded integers, picks with exclusions and points in a disc. Integer
 * draws pass through Int to Below, which takes its bits from one shared generator, so each draw
 * shifts the results of later ones. Seed fixes that stream only; the disc points are built on
 * Float and do not follow it.
 */
#include "foundation/core/rand.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

namespace Foundation {

sg::RandomStream Rand::rand;
bool Rand::isInit = false;

sg::RandomStream& Rand::Generator() {
    if (!isInit) {
        rand.Seed(static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
        isInit = true;
    }
    return rand;
}

void Rand::Seed(std::uint64_t seed) {
    rand.Seed(seed);
    // Keeps the next Generator() call from replacing this seed with the clock.
    isInit = true;
}

std::int64_t Rand::Below(std::int64_t width) {
    // Multiply-shift over 32 random bits; width <= 2^32 keeps the product within 64 bits.
    const std::uint64_t bits = Generator().Next() >> 32;
    // Scales the bits to the width: for width 6, bits of 2^31 give 3 and the largest bits, 2^32 -
    // 1, give 5, so width itself is never reached.
    return static_cast<std::int64_t>((bits * static_cast<std::uint64_t>(width)) >> 32);
}

int Rand::Int(int count) {
    if (count < 0) throw std::out_of_range("Rand::Int: negative count " + std::to_string(count));
    if (count == 0) return 0;
    return static_cast<int>(Below(count));
}

int Rand::Int(int begin, int count) {
    if (count < begin)
        throw std::out_of_range("Rand::Int: upper bound " + std::to_string(count) + " below " +
                                std::to_string(begin));
    // Widened before subtracting, because the distance between two ints can exceed the int range.
    const std::int64_t width = static_cast<std::int64_t>(count) - begin;
    if (width == 0) return begin;
    return static_cast<int>(begin + Below(width));
}

int Rand::Int_without(int count, int without) {
    if (count <= 0 || (count == 1 && without == 0))
        throw std::invalid_argument("Rand::Int_without: no value of [0, " + std::to_string(count) +
                                    ") is allowed");
    int result;
    do result = Int(count);
    while (result == without);
    return result;
}

int Rand::Int_without(int count, const std::vector<int>& without) {
    auto excluded = [&](int v) { return std::find(without.begin(), without.end(), v) != without.end(); };
    bool anyAllowed = false;
    // Stops at the first allowed value. Without one the draw loop below would never end; a count
    // of zero or less skips this scan and throws as well.
    for (int v = 0; v < count && !anyAllowed; ++v) anyAllowed = !excluded(v);
    if (!anyAllowed)
        throw std::invalid_argument("Rand::Int_without: no value of [0, " + std::to_string(count) +
                                    ") is allowed");
    int result;
    do result = Int(count);
    while (excluded(result));
    return result;
}

float Rand::Float(float count) {
    return sg::Random::Range(0.0f, count);
}

float Rand::Float(float begin, float count) {
    return sg::Random::Range(begin, count);
}

bool Rand::Bool(int truePercentage) {
    return Int(100) <= truePercentage;
}

char16_t Rand::Char() {
    return static_cast<char16_t>(Int(1040, 1072));
}

int Rand::uniqueInt(std::vector<bool>& arrBool, int iFor) {
    const int length = static_cast<int>(arrBool.size());
    if (length == 0) throw std::out_of_range("Rand::uniqueInt: the array is empty");
    int result = std::min(1, length - 1);
    for (int i = 0; i < iFor; ++i) {
        result = Int(length);
        if (!arrBool[result]) break;
    }
    arrBool[result] = true;
    return result;
}

sg::Vector2 Rand::Vector2Rounnd(float distance) {
    // The square root spreads points evenly by area: with distance 4 the radius reaches 2, and
    // draws up to 1, a quarter of the range, fill the inner disc of radius 1, a quarter of the
    // area.
    const float radius = std::sqrt(Float(distance));
    const float angle = Float(360.0f) * sg::Mathf::Deg2Rad;
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

sg::Vector3 Rand::Vector3Rounnd_y0(float distance) {
    const sg::Vector2 p = Vector2Rounnd(distance);
    return {p.x, 0.0f, p.y};
}

}  // namespace Foundation
