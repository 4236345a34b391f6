#pragma once
// Keyboard keys of the input model, for tools: debug keys, showcases, a desktop build. The game
// itself is played with the pointer only.
//
// A key is named by the text on it: "A" … "Z", "0" … "9", "F1" … "F12", "Escape", "Space",
// "Enter", "Tab", "Backspace", "Delete", "Insert", "Home", "End", "PageUp", "PageDown", "Left",
// "Right", "Up", "Down", "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt",
// "RightAlt", "Minus", "Equals", "LeftBracket", "RightBracket", "Semicolon", "Apostrophe",
// "Comma", "Period", "Slash", "Backslash", "Grave". Names are matched exactly (case counts).
//
// Per-frame code resolves a name once (`ParseKey("F12")`, kept in a member) and asks by Key;
// asking by name works too and costs a scan of this small table, with no allocation.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/engine.h"

namespace sg {

// clang-format off
enum class Key : std::uint8_t {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Escape, Space, Enter, Tab, Backspace, Delete, Insert, Home, End, PageUp, PageDown,
    Left, Right, Up, Down,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    Minus, Equals, LeftBracket, RightBracket, Semicolon, Apostrophe, Comma, Period, Slash, Backslash,
    Grave,
    Count  // not a key: the number of values above
};

namespace keys_detail {
inline constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kNames = {
    "",          "A",          "B",           "C",          "D",          "E",         "F",
    "G",         "H",          "I",           "J",          "K",          "L",         "M",
    "N",         "O",          "P",           "Q",          "R",          "S",         "T",
    "U",         "V",          "W",           "X",          "Y",          "Z",         "0",
    "1",         "2",          "3",           "4",          "5",          "6",         "7",
    "8",         "9",          "F1",          "F2",         "F3",         "F4",        "F5",
    "F6",        "F7",         "F8",          "F9",         "F10",        "F11",       "F12",
    "Escape",    "Space",      "Enter",       "Tab",        "Backspace",  "Delete",    "Insert",
    "Home",      "End",        "PageUp",      "PageDown",   "Left",       "Right",     "Up",
    "Down",      "LeftShift",  "RightShift",  "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "Minus",     "Equals",     "LeftBracket", "RightBracket", "Semicolon", "Apostrophe", "Comma",
    "Period",    "Slash",      "Backslash",   "Grave"};
// clang-format on

constexpr bool EveryKeyNamed() {
    for (std::size_t i = 1; i < kNames.size(); ++i)
        if (kNames[i].empty()) return false;
    return kNames.back() == "Grave";
}
static_assert(EveryKeyNamed(), "every Key has its name, in the order of the enum");
}  // namespace keys_detail

// The key's name as listed above; "" for Key::None.
constexpr std::string_view KeyName(Key key) {
    const auto i = static_cast<std::size_t>(key);
    return i < keys_detail::kNames.size() ? keys_detail::kNames[i] : std::string_view();
}

// The key of that name, or Key::None when no key has it (also for "").
constexpr Key KeyFromName(std::string_view name) {
    if (name.empty()) return Key::None;
    for (std::size_t i = 1; i < keys_detail::kNames.size(); ++i)
        if (keys_detail::kNames[i] == name) return static_cast<Key>(i);
    return Key::None;
}

// The key of that name; an unknown name is an EngineError naming it.
inline Key ParseKey(std::string_view name) {
    const Key key = KeyFromName(name);
    if (key == Key::None)
        throw EngineError("unknown key name '" + std::string(name) +
                          "' (keys are named like \"A\", \"7\", \"F12\", \"Escape\", \"Space\", \"Left\")");
    return key;
}

// A set of keys (those held, those that went down in a frame), as a fixed bit field.
class KeySet {
public:
    constexpr KeySet() = default;

    constexpr bool Has(Key key) const {
        const auto i = static_cast<unsigned>(key);
        return key != Key::None && i < kBits && ((bits[i / 64] >> (i % 64)) & 1u) != 0;
    }
    // Adds (`on`) or removes the key; Key::None is ignored.
    constexpr void Set(Key key, bool on = true) {
        const auto i = static_cast<unsigned>(key);
        if (key == Key::None || i >= kBits) return;
        const std::uint64_t bit = std::uint64_t{1} << (i % 64);
        bits[i / 64] = on ? (bits[i / 64] | bit) : (bits[i / 64] & ~bit);
    }
    constexpr void Clear() { bits = {}; }
    constexpr bool Empty() const { return bits[0] == 0 && bits[1] == 0; }

    // The keys of this set that `other` lacks.
    constexpr KeySet Without(const KeySet& other) const {
        KeySet r;
        r.bits = {bits[0] & ~other.bits[0], bits[1] & ~other.bits[1]};
        return r;
    }
    friend constexpr bool operator==(const KeySet&, const KeySet&) = default;

    // Calls f(Key) for each key of the set, in the order of the Key values.
    template <class F>
    void ForEach(F&& f) const {
        for (unsigned i = 1; i < kBits; ++i)
            if (Has(static_cast<Key>(i))) f(static_cast<Key>(i));
    }

private:
    static constexpr unsigned kBits = static_cast<unsigned>(Key::Count);
    static_assert(kBits <= 128, "KeySet holds 128 keys");
    std::array<std::uint64_t, 2> bits{};
};

}  // namespace sg
