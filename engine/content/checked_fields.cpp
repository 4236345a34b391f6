/*
 * Range checks that report through Fail, with the limits and the refused value in the message.
 */
#include "engine/content/checked_fields.h"

#include <charconv>

namespace sg {

namespace {
std::string Number(float v) {
    // Shortest text that reads back as the same float: 0.1f gives "0.1".
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}
}  // namespace

void FieldChecks::Range(std::string_view field, float value, float min, float max) {
    // Written as a negated test so that NaN, which fails every comparison, is refused.
    if (!(value >= min && value <= max))
        Fail(field, "expected a value from " + Number(min) + " to " + Number(max) + ", not " + Number(value) +
                        " (out of range)");
}

void FieldChecks::Range(std::string_view field, int value, int min, int max) {
    if (value < min || value > max)
        Fail(field, "expected a value from " + std::to_string(min) + " to " + std::to_string(max) + ", not " +
                        std::to_string(value) + " (out of range)");
}

}  // namespace sg
