#pragma once
// The progress table's keys, their types and defaults (the template table DataMain), the value
// type of the table and the check code of stored values.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/io/progress_table.h"

namespace Foundation {

// The keys of the progress table.
enum class DataMainPeremen : std::int32_t {
    nLevel = 10,              // number of the level to play next, from 1
    countCoin = 20,           // coins owned
    speed = 30,               // speed factor, raised after wins and lowered after losses
    difficulty = 40,          // difficulty factor
    tutorialSceneIndex = 50,  // build index of the scene whose tutorial was last completed
    tutorialWasShown = 51,    // 1 once a tutorial has been completed
};

enum class DataMainType : std::int32_t {
    Int = 0,  // 32-bit signed integer
    Bool = 1,
    String = 2,
    Float = 3,  // 32-bit IEEE float
};

// A value of the table: empty, a 32-bit integer, a boolean, a string (UTF-8) or a 32-bit float.
using DataValue = sg::BoxedValue;

// The type a value has, or nothing for the empty value.
std::optional<DataMainType> TypeOf(const DataValue& value);
const char* DataMainPeremenName(DataMainPeremen key);  // "nLevel"; "?" for a key outside the table
std::optional<DataMainPeremen> ParseDataMainPeremen(const std::string& name);  // the name or the number
const char* DataMainTypeName(DataMainType type);

// One row of the template table.
struct DataMainSablon {
    DataMainType type;      // the type every value of the key must have
    DataValue defaultFist;  // returned while the key has no valid stored value
    std::int16_t shifr;     // the key's check-code constant; 0: the key's values carry no code
};

// The template table: the six keys with their types, defaults and default check-code constants.
struct DataMain {
    static const std::map<DataMainPeremen, DataMainSablon> dictionary;
};

// The four check-code constants (non-zero 16-bit values). The defaults are the template's; a game
// may keep its own in the project's game settings.
struct DataMainSettings {
    std::int16_t shifrNLevel = 0x2f1b;
    std::int16_t shifrCountCoin = 0x5a3d;
    std::int16_t shifrTutorialSceneIndex = 0x1c67;
    std::int16_t shifrTutorialWasShown = 0x4e29;

    // Reads "dataMainShifr": {"nLevel": N, "countCoin": N, "tutorialSceneIndex": N,
    // "tutorialWasShown": N} from the game settings; a missing, zero or out-of-range constant
    // keeps its default (with a warning in the log for a wrong one).
    static DataMainSettings FromGameSettings(const nlohmann::json& gameSettings);
    // The template table with these constants.
    std::map<DataMainPeremen, DataMainSablon> Template() const;
};

// The highest level the game counts: every sum the game makes of a level number (the level line's
// numbers, the next level after a win) stays far inside 32 bits. A stored level above it plays as
// this level, one below 1 as level 1, and a win at it stores it again.
inline constexpr std::int32_t kMaxLevel = 1'000'000'000;

// The check code of `value` for a key with constant `shifr` (non-zero): a fixed arithmetic mix of
// the input number (the integer itself, a string's length in UTF-16 units, 1 or 0 for a boolean)
// and the constant, reduced to 16 bits, never 0. Floats and the empty value carry no code (0).
std::int16_t CheckCode(const DataValue& value, std::int16_t shifr);

}  // namespace Foundation
