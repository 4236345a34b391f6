#pragma once
// The shared source of random numbers. Integers come from Rand's own generator, created on first
// use and seeded from the system clock (Seed gives tests and the --seed switch a fixed stream);
// floats come from the engine's global generator, sg::Random.
#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/random.h"

namespace Foundation {

// The values of an enumeration in ascending order, for Rand::Enum_Without_0. Specialise it next
// to the enumeration:
//     template <> struct EnumValues<TypeGameState> {
//         static constexpr std::array values{TypeGameState::not_, TypeGameState::anim_allBody, ...};
//     };
template <class T>
struct EnumValues;

class Rand {
public:
    // Restarts the integer generator with a fixed seed.
    static void Seed(std::uint64_t seed);

    // Uniform integer in [0, count); 0 when count is 0. Throws std::out_of_range when count < 0.
    static int Int(int count);
    // Uniform integer in [begin, count): `count` is the exclusive upper bound, not a count.
    // begin when count == begin; throws std::out_of_range when count < begin.
    static int Int(int begin, int count);
    // Draws Int(count) until the result differs from `without`. At least one value of
    // [0, count) must be allowed; otherwise throws std::invalid_argument.
    static int Int_without(int count, int without);
    // Draws Int(count) until the result is not in `without`; the same condition as above.
    static int Int_without(int count, const std::vector<int>& without);

    // Engine random float in [0, count], both ends included.
    static float Float(float count);
    // Engine random float in [begin, count], both ends included.
    static float Float(float begin, float count);

    // True when Int(100) <= truePercentage: 0 is true one time in a hundred, 99 and more always.
    static bool Bool(int truePercentage);

    // One of the 32 Cyrillic capital letters, U+0410 to U+042F.
    static char16_t Char();

    // A random value of T other than its first (normally zero) value, drawn from EnumValues<T>.
    // Throws std::logic_error when T has fewer than two values.
    template <class T>
    static T Enum_Without_0() {
        constexpr auto& values = EnumValues<T>::values;
        static_assert(std::is_sorted(std::begin(values), std::end(values)),
                      "EnumValues lists the values in ascending order");
        constexpr int n = static_cast<int>(std::size(values));
        if constexpr (n < 2) {
            throw std::logic_error("Rand::Enum_Without_0: the enumeration has no value besides its first");
        } else {
            return values[Int(1, n)];
        }
    }

    // Up to `iFor` draws of an index of `arrBool`, stopping at the first one not yet marked; marks
    // the result and returns it (the last drawn index when every draw hit a marked one). With
    // `iFor` <= 0 nothing is drawn and index 1 is marked and returned, or index 0 when the array
    // has a single entry. Throws std::out_of_range for an empty array: there is no index to mark.
    static int uniqueInt(std::vector<bool>& arrBool, int iFor);

    // A random point in the disc of radius sqrt(distance): radius sqrt(Float(distance)), angle
    // Float(360) degrees; returns (radius cos, radius sin).
    static sg::Vector2 Vector2Rounnd(float distance);
    // The same point in the horizontal plane: (radius cos, 0, radius sin).
    static sg::Vector3 Vector3Rounnd_y0(float distance);

private:
    static sg::RandomStream& Generator();
    // Uniform in [0, width) for a width up to 2^32.
    static std::int64_t Below(std::int64_t width);

    static sg::RandomStream rand;
    static bool isInit;
};

}  // namespace Foundation
