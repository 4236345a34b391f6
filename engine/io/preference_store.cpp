/*
 * Keeps the preferences in a map and mirrors them to one JSON file. The constructor loads the file
 * through Read, lookups are answered from memory, and the changing calls update the map first and
 * then have Write rebuild the complete document. Read and Write share the layout described below,
 * so a change to one needs the matching change in the other. Write leaves condition_ and problem_
 * alone: they go on telling what the load found.
 */
#include "engine/io/preference_store.h"

#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/io/data_folder.h"
#include "engine/io/file_system.h"

namespace sg {
namespace {
// A preference file larger than this is not ours.
constexpr std::size_t kMaxFileBytes = 1 << 20;
// File layout: {"version": 1, "values": {"KEY": {"int": 11}, "K2": {"float": 0.5}, "K3": {"string": "x"}}}
constexpr int kFormatVersion = 1;
}  // namespace

// The folder's path is copied, but fs_ stays a reference, so the file system must outlive the
// store.
PreferenceStore::PreferenceStore(FileSystem& fs, const DataFolder& folder, std::string fileName)
    : fs_(fs), folder_(folder.Path()), path_(folder.Path() / fileName) {
    Read();
}

// Starts from Missing and an empty map, so each early return or exception leaves no values behind.
void PreferenceStore::Read() {
    values_.clear();
    condition_ = FileCondition::Missing;
    problem_.clear();
    if (!fs_.Exists(path_)) return;
    auto bytes = fs_.ReadFile(path_, kMaxFileBytes);
    if (!bytes) {
        condition_ = FileCondition::Unreadable;
        problem_ = "not a readable file of at most " + std::to_string(kMaxFileBytes) +
                   " bytes (a folder, a pipe, unreadable or too large)";
        Log::Warning("Preferences " + path_.string() + " cannot be read (" + problem_ +
                     "); starting with no preferences");
        return;
    }
    try {
        auto doc = nlohmann::json::parse(bytes->begin(), bytes->end());
        // A missing version counts as 0 and is refused like a wrong one.
        if (!doc.is_object() || doc.value("version", 0) != kFormatVersion || !doc.contains("values") ||
            !doc["values"].is_object()) {
            throw std::runtime_error("not a preference file of version " + std::to_string(kFormatVersion));
        }
        // Entries gather in a local map that replaces values_ once the last has passed, so one bad
        // entry rejects the whole file instead of loading half of it.
        std::map<std::string, Value> read;
        for (auto& [key, entry] : doc["values"].items()) {
            if (!entry.is_object() || entry.size() != 1)
                throw std::runtime_error("entry " + key + " is malformed");
            if (entry.contains("int") && entry["int"].is_number_integer()) {
                // Fetched as 64 bits so that 2147483648 is refused here instead of being narrowed
                // to a negative number.
                auto v = entry["int"].get<std::int64_t>();
                if (v < INT32_MIN || v > INT32_MAX)
                    throw std::runtime_error("entry " + key + " is out of range");
                read[key] = static_cast<std::int32_t>(v);
            } else if (entry.contains("float") && entry["float"].is_number()) {
                // is_number also accepts whole numbers, so {"float": 1} loads as 1.0.
                read[key] = entry["float"].get<float>();
            } else if (entry.contains("string") && entry["string"].is_string()) {
                read[key] = entry["string"].get<std::string>();
            } else {
                throw std::runtime_error("entry " + key + " has no int, float or string value");
            }
        }
        values_ = std::move(read);
        condition_ = FileCondition::Read;
    } catch (const std::exception& e) {
        condition_ = FileCondition::Unreadable;
        problem_ = e.what();
        Log::Warning("Preferences " + path_.string() + " are broken (" + e.what() +
                     "); starting with no preferences");
    }
}

void PreferenceStore::Write() {
    // Begins as an empty object because a default json value would be written as null, which Read
    // refuses.
    nlohmann::json values = nlohmann::json::object();
    for (const auto& [key, value] : values_) {
        // The double braces make an object of one pair, {"int": 11}; single braces would make the
        // array ["int", 11].
        if (auto* i = std::get_if<std::int32_t>(&value))
            values[key] = {{"int", *i}};
        else if (auto* f = std::get_if<float>(&value))
            values[key] = {{"float", *f}};
        else
            values[key] = {{"string", std::get<std::string>(value)}};
    }
    nlohmann::json doc = {{"version", kFormatVersion}, {"values", values}};
    std::string text = doc.dump(2) + "\n";
    DataFolder(folder_).Ensure(fs_);
    durable::ReplaceFile(fs_, path_,
                         std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::optional<PreferenceStore::Value> PreferenceStore::Get(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::int32_t PreferenceStore::GetInt(const std::string& key, std::int32_t fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    auto* v = std::get_if<std::int32_t>(&it->second);
    return v ? *v : fallback;
}

// Types are not converted: a 1 stored by SetInt yields the fallback here.
float PreferenceStore::GetFloat(const std::string& key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    auto* v = std::get_if<float>(&it->second);
    return v ? *v : fallback;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : fallback;
}

void PreferenceStore::Set(const std::string& key, Value value) {
    // The JSON library writes infinity and NaN as null, and the next Read would then refuse the
    // entire file. Checking before the map changes leaves memory and file as they were.
    if (auto* f = std::get_if<float>(&value); f && !std::isfinite(*f)) {
        throw std::invalid_argument("preference " + key + ": a float value must be finite");
    }
    values_[key] = std::move(value);
    Write();
}

void PreferenceStore::DeleteKey(const std::string& key) {
    if (values_.erase(key) != 0) Write();
}

// Leaves a file with an empty "values" object rather than removing it, so the next load finds
// Read, not Missing.
void PreferenceStore::DeleteAll() {
    values_.clear();
    Write();
}

}  // namespace sg
