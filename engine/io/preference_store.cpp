/*
 * Keeps typed preferences in a map in memory and mirrors the whole map to one JSON file. The
 * constructor fills the map through Read(), the getters look only at the map, and a change goes to
 * the map first and then through Write(), which replaces the whole file. A caller that wants to
 * keep an unreadable file therefore looks at Condition() before making its first change.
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

// In the initializers `folder` is the parameter; the member of that name keeps just its path, from
// which Write() builds a DataFolder again.
PreferenceStore::PreferenceStore(FileSystem& fs, const DataFolder& folder, std::string fileName)
    : fs(fs), folder(folder.Path()), path(folder.Path() / fileName) {
    Read();
}

void PreferenceStore::Read() {
    values.clear();
    condition = FileCondition::Missing;
    problem.clear();
    if (!fs.Exists(path)) return;
    auto bytes = fs.ReadFile(path, kMaxFileBytes);
    if (!bytes) {
        condition = FileCondition::Unreadable;
        problem = "not a readable file of at most " + std::to_string(kMaxFileBytes) +
                   " bytes (a folder, a pipe, unreadable or too large)";
        Log::Warning("Preferences " + path.string() + " cannot be read (" + problem +
                     "); starting with no preferences");
        return;
    }
    // Entries collect in a local map that is moved into `values` at the end, so one bad entry
    // leaves the store empty instead of half filled.
    try {
        auto doc = nlohmann::json::parse(bytes->begin(), bytes->end());
        // The order matters: value() throws on a document that is not an object, and operator[]
        // would insert a missing "values". A file without a version counts as 0 and is refused.
        if (!doc.is_object() || doc.value("version", 0) != kFormatVersion || !doc.contains("values") ||
            !doc["values"].is_object()) {
            throw std::runtime_error("not a preference file of version " + std::to_string(kFormatVersion));
        }
        std::map<std::string, Value> read;
        for (auto& [key, entry] : doc["values"].items()) {
            if (!entry.is_object() || entry.size() != 1)
                throw std::runtime_error("entry " + key + " is malformed");
            // The number is fetched as 64 bits so that 2147483648 is refused instead of wrapping
            // to a negative value.
            if (entry.contains("int") && entry["int"].is_number_integer()) {
                auto v = entry["int"].get<std::int64_t>();
                if (v < INT32_MIN || v > INT32_MAX)
                    throw std::runtime_error("entry " + key + " is out of range");
                read[key] = static_cast<std::int32_t>(v);
            } else if (entry.contains("float") && entry["float"].is_number()) {
                read[key] = entry["float"].get<float>();
            } else if (entry.contains("string") && entry["string"].is_string()) {
                read[key] = entry["string"].get<std::string>();
            } else {
                throw std::runtime_error("entry " + key + " has no int, float or string value");
            }
        }
        values = std::move(read);
        condition = FileCondition::Read;
    } catch (const std::exception& e) {
        condition = FileCondition::Unreadable;
        problem = e.what();
        Log::Warning("Preferences " + path.string() + " are broken (" + e.what() +
                     "); starting with no preferences");
    }
}

void PreferenceStore::Write() {
    // Starts as an empty object because a default json is null, and Read() refuses a file whose
    // "values" is not an object.
    nlohmann::json stored = nlohmann::json::object();
    for (const auto& [key, value] : values) {
        if (auto* i = std::get_if<std::int32_t>(&value))
            stored[key] = {{"int", *i}};
        else if (auto* f = std::get_if<float>(&value))
            stored[key] = {{"float", *f}};
        else
            stored[key] = {{"string", std::get<std::string>(value)}};
    }
    nlohmann::json doc = {{"version", kFormatVersion}, {"values", stored}};
    // dump() throws on a string that is not valid UTF-8, here still before the file is touched.
    std::string text = doc.dump(2) + "\n";
    DataFolder(folder).Ensure(fs);
    durable::ReplaceFile(fs, path,
                         std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::optional<PreferenceStore::Value> PreferenceStore::Get(const std::string& key) const {
    auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    return it->second;
}

// Types are not converted: after SetFloat("k", 2.0f), GetInt("k", 7) returns 7.
std::int32_t PreferenceStore::GetInt(const std::string& key, std::int32_t fallback) const {
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    auto* v = std::get_if<std::int32_t>(&it->second);
    return v ? *v : fallback;
}

float PreferenceStore::GetFloat(const std::string& key, float fallback) const {
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    auto* v = std::get_if<float>(&it->second);
    return v ? *v : fallback;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& fallback) const {
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : fallback;
}

void PreferenceStore::Set(const std::string& key, Value value) {
    // JSON has no NaN or infinity; the library would write null, and Read() would then refuse the
    // whole file. The check comes before the map changes.
    if (auto* f = std::get_if<float>(&value); f && !std::isfinite(*f)) {
        throw std::invalid_argument("preference " + key + ": a float value must be finite");
    }
    values[key] = std::move(value);
    Write();
}

void PreferenceStore::DeleteKey(const std::string& key) {
    if (values.erase(key) != 0) Write();
}

// Leaves a file with empty "values", so the next start finds Read, not Missing.
void PreferenceStore::DeleteAll() {
    values.clear();
    Write();
}

}  // namespace sg
