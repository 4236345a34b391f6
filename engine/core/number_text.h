#pragma once
// Floating-point numbers as text and back, the same under every C++ library and process locale.
//
// NumberToChars writes the shortest text that reads back as exactly `v`: as few significant
// digits as round-trip, the one nearest `v` among them, in fixed notation ("0.001", "1200",
// "16777216") unless scientific notation is shorter ("1e-04", "3.4028235e+38"); a fixed integer
// is written with its exact digits. Non-finite values are "inf", "-inf", "nan" and "-nan"; -0 is
// "-0". Pointer recordings, the save tool's listings and content messages hold numbers in this
// form (it is std::to_chars's), so it must not change.
//
// NumberFromChars reads the longest prefix of [first, last) that is a number: an optional '-',
// decimal digits with an optional '.', an optional exponent ('e' or 'E', an optional sign, digits),
// or "inf", "infinity", "nan", "nan(chars)" in any case. No leading white space, no '+', no
// hexadecimal. It returns the end of what it read; a value too large for T, or one that is not
// zero but rounds to zero, is errc::result_out_of_range (the end still past the number), and no
// number at all is errc::invalid_argument (the end at `first`). `value` is set only on success.
#include <charconv>
#include <string>

namespace sg {

// Writes at most kMaxNumberText characters; `last - first` smaller than the text is
// errc::value_too_large with the end at `last`.
inline constexpr int kMaxNumberText = 24;

std::to_chars_result NumberToChars(char* first, char* last, float v);
std::to_chars_result NumberToChars(char* first, char* last, double v);
std::string NumberText(float v);
std::string NumberText(double v);

std::from_chars_result NumberFromChars(const char* first, const char* last, float& value);
std::from_chars_result NumberFromChars(const char* first, const char* last, double& value);

}  // namespace sg
