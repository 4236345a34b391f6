/*
 * Settles on one folder path from the command line or the environment and builds file paths from
 * it; only Ensure touches the disk, through the FileSystem it is given.
 */
#include "engine/io/data_folder.h"

#include <cstdlib>
#include <stdexcept>

#include "engine/io/file_system.h"

namespace sg {

DataFolder DataFolder::Resolve(const std::optional<std::filesystem::path>& dataDir, const EnvLookup& env) {
    if (dataDir && !dataDir->empty()) return DataFolder(*dataDir);
    auto get = [&](const char* name) -> std::optional<std::string> {
        std::optional<std::string> v;
        if (env) {
            v = env(name);
        } else if (const char* raw = std::getenv(name)) {
            v = std::string(raw);
        }
        // An empty variable counts as unset: an empty XDG_DATA_HOME falls through to HOME instead
        // of giving the relative path "silkgrove".
        if (v && v->empty()) v.reset();
        return v;
    };
    if (auto dir = get("SILKGROVE_DATA_DIR")) return DataFolder(*dir);
    if (auto xdg = get("XDG_DATA_HOME")) return DataFolder(std::filesystem::path(*xdg) / "silkgrove");
    if (auto home = get("HOME"))
        return DataFolder(std::filesystem::path(*home) / ".local" / "share" / "silkgrove");
    throw std::runtime_error(
        "no data folder: pass --data-dir or set SILKGROVE_DATA_DIR, XDG_DATA_HOME or HOME");
}

std::filesystem::path DataFolder::FilePath(std::string_view literal) const {
    // Joined as text, since the path operator / would take "/DataMain.bin" as absolute and drop
    // the folder. The literal must bring its own separator.
    return std::filesystem::path(path.string() + std::string(literal));
}

void DataFolder::Ensure(FileSystem& fs) const {
    if (!fs.Exists(path)) fs.CreateDirectories(path);
}

}  // namespace sg
