#pragma once
// Diagnostics for development builds. They are compiled in when SILKGROVE_DEBUG_CHECKS is
// defined, which every build without NDEBUG does by itself (define SILKGROVE_NO_DEBUG_CHECKS to
// leave them out there too); elsewhere every operation is an empty inline function. Arguments
// are still evaluated in such builds, so wrap a call whose arguments cost something in
// SG_DEBUG_ONLY(...), which drops the whole statement.
#include <array>
#include <cstddef>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/math.h"

#if !defined(SILKGROVE_DEBUG_CHECKS) && !defined(NDEBUG) && !defined(SILKGROVE_NO_DEBUG_CHECKS)
#define SILKGROVE_DEBUG_CHECKS
#endif

#ifdef SILKGROVE_DEBUG_CHECKS
#define SG_DEBUG_ONLY(...) \
    do {                   \
        __VA_ARGS__;       \
    } while (false)
#else
#define SG_DEBUG_ONLY(...) \
    do {                   \
    } while (false)
#endif

namespace Foundation {

class DebugOnly {
public:
#ifdef SILKGROVE_DEBUG_CHECKS
    static constexpr bool enabled = true;
#else
    static constexpr bool enabled = false;
#endif

    // Information, warning and error lines of the engine's log.
    static void Message(std::string_view text) {
        if constexpr (enabled) sg::Log::Info(text);
    }
    static void Warn(std::string_view text) {
        if constexpr (enabled) sg::Log::Warning(text);
    }
    static void Error(std::string_view text) {
        if constexpr (enabled) sg::Log::Error(text);
    }
    // When `condition` is false, the error "Debug check failed: " followed by `message`.
    static void Check(bool condition, std::string_view message) {
        if constexpr (enabled) {
            if (!condition) sg::Log::Error(std::string("Debug check failed: ").append(message));
        }
    }

    // One information line holding, for each element in order, "<position> - <text> ..."
    // (positions from 0, no separator between elements); vectors are written "(x, y)" and
    // "(x, y, z)" with their components in the format "#.##".
    static void List_Vector2(const std::vector<sg::Vector2>& list) {
        if constexpr (enabled) sg::Log::Info(Join(list));
    }
    static void List_Vector3(const std::vector<sg::Vector3>& list) {
        if constexpr (enabled) sg::Log::Info(Join(list));
    }
    template <class T>
    static void List(const std::vector<T>& list) {
        if constexpr (enabled) sg::Log::Info(Join(list));
    }
    template <class T>
    static void Array(std::span<const T> array) {
        if constexpr (enabled) sg::Log::Info(Join(array));
    }
    template <class T, std::size_t N>
    static void Array(const T (&array)[N]) {
        Array(std::span<const T>(array, N));
    }
    template <class T, std::size_t N>
    static void Array(const std::array<T, N>& array) {
        Array(std::span<const T>(array.data(), N));
    }

    // A float in the custom format "#.##" as the platform's formatter writes it: the value is
    // first taken to 7 significant digits, then rounded half away from zero to two decimals;
    // no leading zero, no trailing zeros, no point without decimals, and nothing at all (not
    // even a sign) for a value that rounds to zero: 1.5 "1.5", 2 "2", 0.125 ".13", 0.5 ".5",
    // -0.5 "-.5", 0 "", 16777216 "16777220". NaN "NaN", infinities "Infinity", "-Infinity".
    static std::string FormatComponent(float value);
    static std::string Text(sg::Vector2 v);
    static std::string Text(sg::Vector3 v);
    // Floats as the platform writes them by default (up to 7 significant digits).
    static std::string Text(float v) {
        return Text(static_cast<double>(v), 7);
    }
    static std::string Text(double v) {
        return Text(v, 15);
    }
    static std::string Text(bool v) {
        return v ? "True" : "False";
    }
    static std::string Text(std::string_view v) {
        return std::string(v);
    }
    static std::string Text(const char* v) {
        return std::string(v);
    }
    static std::string Text(const std::string& v) {
        return v;
    }
    template <class T>
    static std::string Text(const T& v) {
        if constexpr (std::is_integral_v<T>) {
            return std::to_string(v);
        } else {
            std::ostringstream out;
            out << v;
            return out.str();
        }
    }

private:
    static std::string Text(double v, int digits);
    // Any range whose elements Text accepts (std::vector<bool> included).
    template <class Range>
    static std::string Join(const Range& items) {
        std::string line;
        std::size_t i = 0;
        for (const auto& item : items) line += std::to_string(i++) + " - " + Text(item) + " ...";
        return line;
    }
};

}  // namespace Foundation
