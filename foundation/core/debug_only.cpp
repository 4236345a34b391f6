#include "foundation/core/debug_only.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Foundation {
namespace {
// Adds one unit in the last place of a string of decimal digits; returns true on a carry out of
// the first digit (the string is then all zeros).
bool Increment(std::string& digits) {
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return false;
        }
        digits[i] = '0';
    }
    return true;
}
}  // namespace

std::string DebugOnly::FormatComponent(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0.0f) return "";
    const bool negative = value < 0.0f;

    // The exact decimal expansion of the float (a float has at most 105 significant digits).
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "%.120e", std::fabs(static_cast<double>(value)));
    std::string all;
    const char* p = buffer;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.') all += *p;
    int exponent = std::atoi(p + 1);  // value = d.ddd... x 10^exponent

    // 7 significant digits, half away from zero.
    std::string digits = all.substr(0, 7);
    if (all[7] >= '5' && Increment(digits)) {
        digits = "1000000";
        ++exponent;
    }

    // Split at the decimal point.
    const int before = exponent + 1;  // digits before the point
    std::string whole, fraction;
    if (before <= 0) {
        whole = "0";
        fraction = std::string(static_cast<std::size_t>(-before), '0') + digits;
    } else if (before >= 7) {
        whole = digits + std::string(static_cast<std::size_t>(before - 7), '0');
    } else {
        whole = digits.substr(0, static_cast<std::size_t>(before));
        fraction = digits.substr(static_cast<std::size_t>(before));
    }

    // Two decimals, half away from zero.
    const bool roundUp = fraction.size() > 2 && fraction[2] >= '5';
    fraction.resize(2, '0');
    if (roundUp) {
        std::string number = whole + fraction;
        if (Increment(number)) number.insert(number.begin(), '1');
        whole = number.substr(0, number.size() - 2);
        fraction = number.substr(number.size() - 2);
    }

    // "#" digits: no leading zeros in the whole part, no trailing zeros in the fraction.
    whole.erase(
        0, whole.find_first_not_of('0') == std::string::npos ? whole.size() : whole.find_first_not_of('0'));
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    if (whole.empty() && fraction.empty()) return "";
    std::string text = negative ? "-" : "";
    text += whole;
    if (!fraction.empty()) text += "." + fraction;
    return text;
}

std::string DebugOnly::Text(sg::Vector2 v) {
    std::string text = "(";
    text.append(FormatComponent(v.x)).append(", ").append(FormatComponent(v.y)).append(")");
    return text;
}

std::string DebugOnly::Text(sg::Vector3 v) {
    std::string text = "(";
    text.append(FormatComponent(v.x)).append(", ").append(FormatComponent(v.y)).append(", ");
    text.append(FormatComponent(v.z)).append(")");
    return text;
}

std::string DebugOnly::Text(double v, int digits) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*G", digits, v);
    return buffer;
}

}  // namespace Foundation
