#include "engine/core/number_text.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace sg {

namespace {

// The C library does the decimal arithmetic (printf rounds exactly, strtod/strtof round
// correctly). Neither ever sees a decimal point here: printf's is taken apart by digits and
// strtod is given "<digits>e<exponent>", so the process locale cannot change a result.

template <class T>
T ReadDecimal(const char* text);
template <>
float ReadDecimal<float>(const char* text) {
    return std::strtof(text, nullptr);
}
template <>
double ReadDecimal<double>(const char* text) {
    return std::strtod(text, nullptr);
}

// The most significant digits that can be needed to tell two values of T apart.
template <class T>
constexpr int kMaxDigits = std::numeric_limits<T>::max_digits10;

// d.ddd x 10^exponent, `count` digits, the first not 0.
struct Decimal {
    char digits[24];
    int count = 0;
    int exponent = 0;
};

// `a` (finite, > 0) rounded to `count` significant digits.
Decimal Nearest(double a, int count) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*e", count - 1, a);
    Decimal d;
    const char* p = text;
    for (; *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') d.digits[d.count++] = *p;
    d.exponent = std::atoi(p + 1);
    return d;
}

template <class T>
T ReadBack(const Decimal& d) {
    char text[48];
    std::memcpy(text, d.digits, static_cast<std::size_t>(d.count));
    std::snprintf(text + d.count, sizeof text - static_cast<std::size_t>(d.count), "e%d",
                  d.exponent - (d.count - 1));
    return ReadDecimal<T>(text);
}

// The next decimal of the same digit count above (or below) `d`.
void Step(Decimal& d, bool up) {
    int i = d.count - 1;
    if (up) {
        while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
        if (i >= 0) {
            ++d.digits[i];
        } else {  // 99..9 -> 100..0
            d.digits[0] = '1';
            ++d.exponent;
        }
    } else {
        while (i >= 0 && d.digits[i] == '0') d.digits[i--] = '9';
        --d.digits[i];             // the first digit is not 0, so the borrow stops there
        if (d.digits[0] == '0') {  // 100..0 -> 99..9 (all of them 9)
            d.digits[0] = '9';
            --d.exponent;
        }
    }
}

// The fewest digits that read back as `a` (finite, > 0), the nearest to `a` of those. The value
// rounded to n digits is the nearest n-digit decimal; when it does not read back, the one on the
// other side of `a` still may (the values that read back as `a` reach less far below a power of
// two than above it).
template <class T>
Decimal Shortest(T a) {
    Decimal d;
    for (int n = 1; n <= kMaxDigits<T>; ++n) {
        d = Nearest(static_cast<double>(a), n);
        const T back = ReadBack<T>(d);
        if (back == a) break;
        Decimal other = d;
        Step(other, back < a);
        if (ReadBack<T>(other) == a) {
            d = other;
            break;
        }
    }
    while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
    return d;
}

char* PutText(char* o, const char* text) {
    while (*text) *o++ = *text++;
    return o;
}

template <class T>
std::to_chars_result Print(char* first, char* last, T v) {
    const int savedErrno = errno;
    char text[kMaxNumberText + 8];
    char* o = text;
    if (std::signbit(v)) *o++ = '-';
    if (std::isnan(v)) {
        o = PutText(o, "nan");
    } else if (std::isinf(v)) {
        o = PutText(o, "inf");
    } else if (v == 0) {
        *o++ = '0';
    } else {
        const T a = std::fabs(v);
        const Decimal d = Shortest(a);
        const int n = d.count, e = d.exponent;
        const int scientificLength = n + (n > 1 ? 1 : 0) + (e <= -100 || e >= 100 ? 5 : 4);
        const int fixedLength = e >= n - 1 ? e + 1 : e >= 0 ? n + 1 : n + 1 - e;
        if (fixedLength <= scientificLength) {
            if (e >= n - 1) {
                // An integer: its exact digits (past the shortest ones they need not be zeros).
                o += std::snprintf(o, static_cast<std::size_t>(text + sizeof text - o), "%.0f",
                                   static_cast<double>(a));
            } else if (e >= 0) {
                std::memcpy(o, d.digits, static_cast<std::size_t>(e + 1));
                o += e + 1;
                *o++ = '.';
                std::memcpy(o, d.digits + e + 1, static_cast<std::size_t>(n - e - 1));
                o += n - e - 1;
            } else {
                *o++ = '0';
                *o++ = '.';
                for (int k = -1; k > e; --k) *o++ = '0';
                std::memcpy(o, d.digits, static_cast<std::size_t>(n));
                o += n;
            }
        } else {
            *o++ = d.digits[0];
            if (n > 1) {
                *o++ = '.';
                std::memcpy(o, d.digits + 1, static_cast<std::size_t>(n - 1));
                o += n - 1;
            }
            o += std::snprintf(o, static_cast<std::size_t>(text + sizeof text - o), "e%c%02d",
                               e < 0 ? '-' : '+', e < 0 ? -e : e);
        }
    }
    errno = savedErrno;
    const std::size_t length = static_cast<std::size_t>(o - text);
    if (static_cast<std::size_t>(last - first) < length) return {last, std::errc::value_too_large};
    std::memcpy(first, text, length);
    return {first + length, std::errc()};
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whether [p, last) starts with `word` (lower case), in any case.
bool StartsWithWord(const char* p, const char* last, const char* word) {
    for (; *word; ++word, ++p)
        if (p == last || (*p | 0x20) != *word) return false;
    return true;
}

template <class T>
std::from_chars_result Parse(const char* first, const char* last, T& value) {
    const char* p = first;
    const bool negative = p != last && *p == '-';
    if (negative) ++p;

    if (StartsWithWord(p, last, "inf")) {
        p += 3;
        if (StartsWithWord(p, last, "inity")) p += 5;
        value = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
        return {p, std::errc()};
    }
    if (StartsWithWord(p, last, "nan")) {
        p += 3;
        if (p != last && *p == '(') {
            const char* q = p + 1;
            while (q != last && (IsDigit(*q) || ((*q | 0x20) >= 'a' && (*q | 0x20) <= 'z') || *q == '_')) ++q;
            if (q != last && *q == ')') p = q + 1;
        }
        const T nan = std::numeric_limits<T>::quiet_NaN();
        value = negative ? -nan : nan;
        return {p, std::errc()};
    }

    const char* const integerBegin = p;
    while (p != last && IsDigit(*p)) ++p;
    const char* const integerEnd = p;
    const char* fractionBegin = p;
    const char* fractionEnd = p;
    if (p != last && *p == '.') {
        fractionBegin = ++p;
        while (p != last && IsDigit(*p)) ++p;
        fractionEnd = p;
    }
    if (integerBegin == integerEnd && fractionBegin == fractionEnd)
        return {first, std::errc::invalid_argument};

    long long exponent = 0;
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        const bool exponentNegative = q != last && *q == '-';
        if (q != last && (*q == '-' || *q == '+')) ++q;
        if (q != last && IsDigit(*q)) {
            for (; q != last && IsDigit(*q); ++q)
                if (exponent < 1'000'000'000) exponent = exponent * 10 + (*q - '0');
            if (exponentNegative) exponent = -exponent;
            p = q;
        }
    }
    const char* const end = p;

    // The significant digits, from the first to the last that is not 0, then "e<power of ten of
    // the last one>"; on the stack unless the text is very long.
    const std::size_t room =
        static_cast<std::size_t>((integerEnd - integerBegin) + (fractionEnd - fractionBegin)) + 24;
    char small[128];
    std::string large;
    char* const text = room <= sizeof small ? small : (large.resize(room), large.data());
    std::size_t count = 0;
    long long scale = exponent - (fractionEnd - fractionBegin);
    auto take = [&](const char* b, const char* e) {
        for (; b != e; ++b)
            if (count != 0 || *b != '0') text[count++] = *b;
    };
    take(integerBegin, integerEnd);
    take(fractionBegin, fractionEnd);
    while (count != 0 && text[count - 1] == '0') {
        --count;
        ++scale;
    }
    if (count == 0) {
        value = negative ? -T(0) : T(0);
        return {end, std::errc()};
    }
    // Far beyond the largest and the smallest values of T: no need to ask the C library.
    const long long magnitude = scale + static_cast<long long>(count) - 1;
    if (magnitude > 400 || magnitude < -400) return {end, std::errc::result_out_of_range};

    const int savedErrno = errno;
    std::snprintf(text + count, room - count, "e%lld", scale);
    const T read = ReadDecimal<T>(text);
    errno = savedErrno;
    if (read == 0 || std::isinf(read)) return {end, std::errc::result_out_of_range};
    value = negative ? -read : read;
    return {end, std::errc()};
}

}  // namespace

std::to_chars_result NumberToChars(char* first, char* last, float v) {
    return Print(first, last, v);
}
std::to_chars_result NumberToChars(char* first, char* last, double v) {
    return Print(first, last, v);
}

std::string NumberText(float v) {
    char text[kMaxNumberText];
    return std::string(text, NumberToChars(text, text + sizeof text, v).ptr);
}
std::string NumberText(double v) {
    char text[kMaxNumberText];
    return std::string(text, NumberToChars(text, text + sizeof text, v).ptr);
}

std::from_chars_result NumberFromChars(const char* first, const char* last, float& value) {
    return Parse(first, last, value);
}
std::from_chars_result NumberFromChars(const char* first, const char* last, double& value) {
    return Parse(first, last, value);
}

}  // namespace sg
