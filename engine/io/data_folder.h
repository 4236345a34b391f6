#pragma once
// The application's persistent data folder: where the save files and the preferences live.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace sg {

class FileSystem;

class DataFolder {
public:
    // Reads one environment variable; empty or missing reads as nothing.
    using EnvLookup = std::function<std::optional<std::string>(const char* name)>;

    explicit DataFolder(std::filesystem::path path) : path(std::move(path)) {}

    // The folder to use: `dataDir` when given (the --data-dir switch), else $SILKGROVE_DATA_DIR,
    // else $XDG_DATA_HOME/silkgrove, else $HOME/.local/share/silkgrove. Throws when none of them
    // is set. `env` defaults to the process environment.
    static DataFolder Resolve(const std::optional<std::filesystem::path>& dataDir, const EnvLookup& env = {});

    const std::filesystem::path& Path() const { return path; }
    // The folder's path followed directly by `literal` ("/DataMain.bin").
    std::filesystem::path FilePath(std::string_view literal) const;
    // Creates the folder (and its parents) if it does not exist yet.
    void Ensure(FileSystem& fs) const;

private:
    std::filesystem::path path;
};

}  // namespace sg
