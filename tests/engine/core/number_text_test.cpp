#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "engine/core/bit_cast.h"
#include "engine/core/number_text.h"

using namespace sg;

namespace {

float FloatBits(std::uint32_t bits) {
    return BitCast<float>(bits);
}
double DoubleBits(std::uint64_t bits) {
    return BitCast<double>(bits);
}

// The texts recordings, saves and messages hold: the exact std::to_chars forms.
TEST(NumberText, WritesTheShortestTextThatReadsBack) {
    struct Case {
        float value;
        const char* text;
    };
    const Case floats[] = {
        {0.1f, "0.1"},
        {1.0f / 3, "0.33333334"},
        {-1.5f, "-1.5"},
        {0.0f, "0"},
        {-0.0f, "-0"},
        {1e-45f, "1e-45"},                         // the smallest denormal
        {FloatBits(0x007fffff), "1.1754942e-38"},  // the largest denormal
        {std::numeric_limits<float>::min(), "1.1754944e-38"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {16777217.0f, "16777216"},  // 2^24 + 1 is not a float
        {16777218.0f, "16777218"},
        {1200.0f, "1200"},     // fixed where it is shorter...
        {100000.0f, "1e+05"},  // ...scientific where that is
        {0.001f, "0.001"},     // a tie is fixed
        {0.0001f, "1e-04"},
        {123456789012.0f, "123456790528"},         // a fixed integer has its exact digits
        {FloatBits(0x0f800000), "1.2621775e-29"},  // 2^-96: rounding to 8 digits does not read back,
        {FloatBits(0x6b000000), "1.5474251e+26"},  // the 8-digit decimal above it does
        {std::numeric_limits<float>::infinity(), "inf"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
        {std::numeric_limits<float>::quiet_NaN(), "nan"},
        {-std::numeric_limits<float>::quiet_NaN(), "-nan"},
    };
    for (const Case& c : floats) EXPECT_EQ(NumberText(c.value), c.text) << "float " << c.text;

    struct DoubleCase {
        double value;
        const char* text;
    };
    const DoubleCase doubles[] = {
        {0.1, "0.1"},
        {5e-324, "5e-324"},
        {std::numeric_limits<double>::min(), "2.2250738585072014e-308"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {1e22, "1e+22"},
        {9007199254740993.0, "9007199254740992"},
        {123456789012345678.0, "123456789012345680"},
        {1e15, "1e+15"},
        {DoubleBits(0x0060000000000000), "7.120236347223045e-307"},
        {1781234567.25, "1781234567.25"},
    };
    for (const DoubleCase& c : doubles) EXPECT_EQ(NumberText(c.value), c.text) << "double " << c.text;
}

TEST(NumberText, RefusesABufferTooSmallAndWritesNothingPastIt) {
    char buf[8];
    std::memset(buf, '#', sizeof buf);
    const auto r = NumberToChars(buf, buf + 5, 3.4028235e38f);
    EXPECT_EQ(r.ec, std::errc::value_too_large);
    EXPECT_EQ(r.ptr, buf + 5);
    EXPECT_EQ(buf[5], '#');
    const auto fits = NumberToChars(buf, buf + 4, -1.5f);  // exactly its length
    EXPECT_EQ(fits.ec, std::errc());
    EXPECT_EQ(std::string(buf, fits.ptr), "-1.5");
}

// What parsing makes of a text: the error, how much of it was read and (on success) the value.
template <class T>
struct ParseCase {
    const char* text;
    std::errc ec;
    int used;
    T value;
};

template <class T>
void ExpectParses(const ParseCase<T>& c) {
    const std::string text = c.text;
    T v = T(-7);
    const auto r = NumberFromChars(text.data(), text.data() + text.size(), v);
    EXPECT_EQ(r.ec, c.ec) << '"' << text << '"';
    EXPECT_EQ(r.ptr - text.data(), c.used) << '"' << text << '"';
    if (c.ec != std::errc()) {
        EXPECT_EQ(v, T(-7)) << '"' << text << "\" changed the value on failure";
    } else if (std::isnan(c.value)) {
        EXPECT_TRUE(std::isnan(v)) << '"' << text << '"';
    } else {
        EXPECT_EQ(std::memcmp(&v, &c.value, sizeof v), 0) << '"' << text << "\" read as " << v;
    }
}

TEST(NumberText, ReadsWhatTheStandardParserReads) {
    constexpr std::errc ok{}, invalid = std::errc::invalid_argument, range = std::errc::result_out_of_range;
    const float inf = std::numeric_limits<float>::infinity();
    const ParseCase<float> floats[] = {
        {"0.1", ok, 3, 0.1f},
        {"-0", ok, 2, -0.0f},
        {"00012", ok, 5, 12.0f},
        {"-.5", ok, 3, -0.5f},
        {"1.", ok, 2, 1.0f},
        {"2.5E+3", ok, 6, 2500.0f},
        {"1e-45", ok, 5, FloatBits(1)},
        {"8e-46", ok, 5, FloatBits(1)},  // rounds up to the smallest denormal
        {"7e-46", range, 5, 0},          // rounds to zero
        {"1e-50", range, 5, 0},
        {"3.4028235e38", ok, 12, std::numeric_limits<float>::max()},
        {"3.4028236e38", range, 12, 0},
        {"1e99999999999999999999", range, 22, 0},
        {"0e99999999999999999999", ok, 22, 0.0f},
        {"16777217", ok, 8, 16777216.0f},                      // a tie goes to the even neighbour
        {"16777217.000000000000000001", ok, 27, 16777218.0f},  // a digit far out breaks the tie
        {"1.5x", ok, 3, 1.5f},
        {"1e", ok, 1, 1.0f},  // an exponent without digits is not part of the number
        {"1e+", ok, 1, 1.0f},
        {"1,5", ok, 1, 1.0f},
        {"0x10", ok, 1, 0.0f},  // no hexadecimal
        {"inf", ok, 3, inf},
        {"-Infinity", ok, 9, -inf},
        {"infin", ok, 3, inf},
        {"nan(1_a)", ok, 8, std::numeric_limits<float>::quiet_NaN()},
        {"nan(", ok, 3, std::numeric_limits<float>::quiet_NaN()},
        {" 1", invalid, 0, 0},
        {"+1", invalid, 0, 0},
        {"", invalid, 0, 0},
        {"-", invalid, 0, 0},
        {".", invalid, 0, 0},
        {".e1", invalid, 0, 0},
        {"e5", invalid, 0, 0},
    };
    for (const auto& c : floats) ExpectParses(c);

    const ParseCase<double> doubles[] = {
        {"0.1", ok, 3, 0.1},
        {"1e-320", ok, 6, 1e-320},
        {"2.4703282292062328e-324", ok, 23, 5e-324},
        {"2.4703282292062327e-324", range, 23, 0},
        {"1.7976931348623158e308", ok, 22, std::numeric_limits<double>::max()},
        {"1.7976931348623159e308", range, 22, 0},
        {"1e400", range, 5, 0},
        {"-1e-400", range, 7, 0},
        {"9007199254740993", ok, 16, 9007199254740992.0},
    };
    for (const auto& c : doubles) ExpectParses(c);

    // Digits far beyond what the type holds, on either side of the point.
    const std::string tiny = "0." + std::string(5000, '0') + "15e5001";
    const std::string big = "1" + std::string(5000, '0') + "e-5000";
    ExpectParses(ParseCase<float>{tiny.c_str(), ok, static_cast<int>(tiny.size()), 1.5f});
    ExpectParses(ParseCase<double>{big.c_str(), ok, static_cast<int>(big.size()), 1.0});
}

// Every text written reads back as the same bits, over a spread of values of every magnitude;
// where the C++ library has floating-point std::to_chars the texts are its own.
TEST(NumberText, EveryWrittenTextReadsBackExactly) {
    char a[64], b[64];
    auto check = [&](auto v) {
        const auto written = NumberToChars(a, a + sizeof a, v);
        decltype(v) back = 0;
        const auto read = NumberFromChars(a, written.ptr, back);
        ASSERT_EQ(read.ec, std::errc()) << std::string(a, written.ptr);
        ASSERT_EQ(read.ptr, written.ptr) << std::string(a, written.ptr);
        ASSERT_EQ(std::memcmp(&back, &v, sizeof v), 0) << std::string(a, written.ptr);
#if defined(__cpp_lib_to_chars)
        const auto standard = std::to_chars(b, b + sizeof b, v);
        ASSERT_EQ(std::string(a, written.ptr), std::string(b, standard.ptr));
#else
        (void)b;
#endif
    };
    // Steps through all float and double bit patterns, finite ones of both signs.
    for (std::uint64_t bits = 1; bits < 0xff800000u; bits += 40009) {
        const float f = FloatBits(static_cast<std::uint32_t>(bits));
        if (std::isfinite(f)) check(f);
    }
    for (std::uint64_t bits = 1, k = 0; k < 100000; ++k, bits += 0x0000b2c3d4e5f601ull) {
        const double d = DoubleBits(bits);
        if (std::isfinite(d)) check(d);
    }
}

}  // namespace
