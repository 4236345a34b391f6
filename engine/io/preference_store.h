#pragma once
// A small persistent key/value store (integer, float and string values) kept as one JSON file in
// the data folder. Every change is written at once, crash-safe (temporary file, sync, rename,
// folder sync). A broken or unreadable file reads as an empty store, with a warning in the log;
// Condition() tells a file that is missing from one that exists but could not be read, so that a
// caller does not take a damaged file for a first start.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace sg {

class FileSystem;
class DataFolder;

class PreferenceStore {
public:
    using Value = std::variant<std::int32_t, float, std::string>;

    // Reads `fileName` in `folder` ("preferences.json" by default).
    PreferenceStore(FileSystem& fs, const DataFolder& folder, std::string fileName = "preferences.json");

    // What reading the file found.
    enum class FileCondition {
        Missing,     // no file (first start, or the preferences were cleared)
        Read,        // read whole
        Unreadable,  // something is there but cannot be read: a folder, garbage, another version
    };
    FileCondition Condition() const { return condition; }
    // Why the file could not be read (empty unless Unreadable).
    const std::string& Problem() const { return problem; }

    bool HasKey(const std::string& key) const { return values.count(key) != 0; }
    // The stored value when it has the asked type, else `fallback`.
    std::int32_t GetInt(const std::string& key, std::int32_t fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& fallback = {}) const;
    std::optional<Value> Get(const std::string& key) const;

    void SetInt(const std::string& key, std::int32_t value) { Set(key, value); }
    void SetFloat(const std::string& key, float value) { Set(key, value); }
    void SetString(const std::string& key, const std::string& value) { Set(key, value); }
    void Set(const std::string& key, Value value);
    void DeleteKey(const std::string& key);
    void DeleteAll();

    const std::map<std::string, Value>& Values() const { return values; }
    const std::filesystem::path& FilePath() const { return path; }

private:
    void Read();
    void Write();

    FileSystem& fs;
    std::filesystem::path folder;
    std::filesystem::path path;
    std::map<std::string, Value> values;
    FileCondition condition = FileCondition::Missing;
    std::string problem;
};

}  // namespace sg
