/*
 * Defines the rows of the progress table and the helpers that interpret its keys and values.
 * Check-code constants start from the defaults in DataMainSettings, may be replaced from the game
 * settings, and reach the rows through Template. CheckCode then mixes a value with its key's
 * constant, while the remaining functions translate keys and types to and from text.
 */
#include "foundation/data/data_main.h"

#include <charconv>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace Foundation {

// Built from default settings, so constants a game supplies appear only in the map returned by its
// own settings' Template.
const std::map<DataMainPeremen, DataMainSablon> DataMain::dictionary = DataMainSettings{}.Template();

std::map<DataMainPeremen, DataMainSablon> DataMainSettings::Template() const {
    return {
        {DataMainPeremen::nLevel, {DataMainType::Int, std::int32_t{1}, shifrNLevel}},
        {DataMainPeremen::countCoin, {DataMainType::Int, std::int32_t{100}, shifrCountCoin}},
        {DataMainPeremen::speed, {DataMainType::Float, 1.0f, 0}},
        {DataMainPeremen::difficulty, {DataMainType::Float, 0.5f, 0}},
        {DataMainPeremen::tutorialSceneIndex, {DataMainType::Int, std::int32_t{0}, shifrTutorialSceneIndex}},
        {DataMainPeremen::tutorialWasShown, {DataMainType::Int, std::int32_t{0}, shifrTutorialWasShown}},
    };
}

DataMainSettings DataMainSettings::FromGameSettings(const nlohmann::json& gameSettings) {
    DataMainSettings s;
    if (!gameSettings.is_object() || !gameSettings.contains("dataMainShifr")) return s;
    // The presence check above matters: operator[] on a const json object requires the key to
    // exist.
    const nlohmann::json& shifr = gameSettings["dataMainShifr"];
    if (!shifr.is_object()) {
        sg::Log::Warning("Game setting dataMainShifr is not an object; the default check codes are used");
        return s;
    }
    auto read = [&](const char* name, std::int16_t& field) {
        auto it = shifr.find(name);
        if (it == shifr.end()) return;
        // The integer test must come first, because get would throw on a string or an object. Zero
        // is refused since it marks a key without a code. For example, 40000 is above 32767, so it
        // is logged and the field keeps its default.
        if (!it->is_number_integer() || it->get<std::int64_t>() == 0 ||
            it->get<std::int64_t>() < std::numeric_limits<std::int16_t>::min() ||
            it->get<std::int64_t>() > std::numeric_limits<std::int16_t>::max()) {
            sg::Log::Warning(std::string("Game setting dataMainShifr.") + name +
                             " must be a non-zero 16-bit integer; the default is used");
            return;
        }
        field = static_cast<std::int16_t>(it->get<std::int64_t>());
    };
    read("nLevel", s.shifrNLevel);
    read("countCoin", s.shifrCountCoin);
    read("tutorialSceneIndex", s.shifrTutorialSceneIndex);
    read("tutorialWasShown", s.shifrTutorialWasShown);
    return s;
}

std::optional<DataMainType> TypeOf(const DataValue& value) {
    // The cases follow the order of alternatives in the boxed value, where 0 is empty, so each
    // index is one above its DataMainType number: Float is 3 but has index 4. Reordering the
    // alternatives would mislabel values without a compile error.
    switch (value.index()) {
        case 1:
            return DataMainType::Int;
        case 2:
            return DataMainType::Bool;
        case 3:
            return DataMainType::String;
        case 4:
            return DataMainType::Float;
        default:
            return std::nullopt;
    }
}

const char* DataMainPeremenName(DataMainPeremen key) {
    switch (key) {
        case DataMainPeremen::nLevel:
            return "nLevel";
        case DataMainPeremen::countCoin:
            return "countCoin";
        case DataMainPeremen::speed:
            return "speed";
        case DataMainPeremen::difficulty:
            return "difficulty";
        case DataMainPeremen::tutorialSceneIndex:
            return "tutorialSceneIndex";
        case DataMainPeremen::tutorialWasShown:
            return "tutorialWasShown";
    }
    return "?";
}

std::optional<DataMainPeremen> ParseDataMainPeremen(const std::string& name) {
    for (const auto& [key, row] : DataMain::dictionary) {
        if (name == DataMainPeremenName(key)) return key;
    }
    std::int32_t number = 0;
    auto r = std::from_chars(name.data(), name.data() + name.size(), number);
    // The whole text must be a decimal 32-bit number: "10" gives nLevel, while "10x", "+10" and an
    // empty string give nothing. "99" is accepted although no row has that key, so callers must
    // still look the key up.
    if (r.ec == std::errc() && r.ptr == name.data() + name.size())
        return static_cast<DataMainPeremen>(number);
    return std::nullopt;
}

const char* DataMainTypeName(DataMainType type) {
    switch (type) {
        case DataMainType::Int:
            return "Int";
        case DataMainType::Bool:
            return "Bool";
        case DataMainType::String:
            return "String";
        case DataMainType::Float:
            return "Float";
    }
    return "?";
}

std::int16_t CheckCode(const DataValue& value, std::int16_t shifr) {
    std::uint32_t input = 0;
    if (auto* i = std::get_if<std::int32_t>(&value))
        input = static_cast<std::uint32_t>(*i);
    else if (auto* s = std::get_if<std::string>(&value))
        input = static_cast<std::uint32_t>(sg::Utf16Length(*s));
    else if (auto* b = std::get_if<bool>(&value))
        input = *b ? 1u : 0u;
    else
        return 0;
    // Multiply-xorshift rounds keyed by the constant: every input bit reaches every code bit.
    const auto key = static_cast<std::uint32_t>(static_cast<std::uint16_t>(shifr));
    // The key went through uint16_t to avoid sign extension: a constant of -1 counts as 65535.
    // Unsigned arithmetic wraps by definition, so results agree across platforms. Changing any
    // step or multiplier changes the codes, and those stored earlier would no longer match.
    std::uint32_t x = input ^ (key * 0x9e3779b1u);
    x ^= x >> 15;
    x *= 0x85ebca6bu;
    x ^= x >> 13;
    x += key;
    x *= 0xc2b2ae35u;
    x ^= x >> 16;
    auto code = static_cast<std::int16_t>(static_cast<std::uint16_t>(x ^ (x >> 16)));
    // Zero is reserved for values without a code, so a mix that ends in 0 is reported as 1.
    return code == 0 ? std::int16_t{1} : code;
}

}  // namespace Foundation
