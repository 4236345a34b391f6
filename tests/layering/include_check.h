#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

// The include check: reads the folder table (cmake/layers.txt) and walks a source tree, reporting
// every include that points up a layer, reaches a folder its row does not declare, or names a leaf
// from outside app/, and every cycle of folders that use each other. Tests under tests/<layer>/ may include their own layer and the ones below
// (leaves included: tests drive the headless platform), never a layer above.
namespace sg::layering {

// The four layers, lowest first; a folder's layer is the first component of its path.
enum class Layer { Engine, Foundation, Game, App };

struct FolderRow {
    std::string folder;  // "engine/core"
    bool leaf = false;
    bool pending = false;
    std::vector<std::string> uses;  // wildcards already expanded
    int line = 0;
};

struct LayerTable {
    std::vector<FolderRow> rows;

    const FolderRow* Find(const std::string& folder) const;
};

// A table that cannot be read: the message names the file's line and what is wrong.
class TableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses the table's text; `name` is used in messages. Throws TableError on a malformed row, a
// folder named twice, a use of an unknown folder, a use that points up a layer, or a leaf named by
// a row outside app/.
LayerTable ParseLayerTable(const std::string& text, const std::string& name);
LayerTable ReadLayerTable(const std::filesystem::path& file);

// The cycles between folders that the table's uses make, one sentence each naming the folders in
// order; a folder built by another's library (no CMakeLists.txt of its own, engine/di) counts as
// a folder of its own. Pending rows and folders missing under `root` are left out.
std::vector<std::string> FolderCycles(const std::filesystem::path& root, const LayerTable& table);

// Every fault of the tree under `root`, one sentence each, starting with "path:line: " where a
// line is at fault: includes that break the table, folders that do not match it, and cycles
// between folders. Empty when the tree keeps its layers.
std::vector<std::string> CheckIncludes(const std::filesystem::path& root, const LayerTable& table);

}  // namespace sg::layering
