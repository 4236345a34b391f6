/*
 * Reads a table of which source folders may include which, and reports the includes in a source
 * tree that break it. ParseLayerTable turns the text into rows and throws at the first bad line,
 * so later steps can rely on a well-formed table. CheckIncludes takes that table, adds missing
 * folders and the cycles from FolderCycles, then scans the files in sorted order and compares each
 * include's folder with the including folder's row. Broken rules are gathered as messages in the
 * returned list instead of being thrown, so one run can show many.
 */
#include "tests/layering/include_check.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <sstream>

namespace sg::layering {
namespace fs = std::filesystem;

namespace {

// Lowest layer first. The index is cast to Layer and layers are compared with >, so this order has
// to match the enum's, and a new layer must be put at the same place in both.
constexpr std::array<const char*, 4> kLayerNames = {"engine", "foundation", "game", "app"};

// Looks only at the text before the first slash. Without a slash the whole string is compared, so
// "engine" is a layer while "engine.h" and an empty path are not.
std::optional<Layer> LayerOf(const std::string& path) {
    const std::string first = path.substr(0, path.find('/'));
    for (size_t i = 0; i < kLayerNames.size(); ++i)
        if (first == kLayerNames[i]) return static_cast<Layer>(i);
    return std::nullopt;
}

// "engine/core/scene.h" -> "engine/core"; empty when the path has fewer than three parts.
std::string FolderOf(const std::string& path) {
    const size_t first = path.find('/');
    if (first == std::string::npos) return {};
    const size_t second = path.find('/', first + 1);
    if (second == std::string::npos) return {};
    // Deeper folders count as their second-level one: "engine/core/detail/x.h" also gives
    // "engine/core".
    return path.substr(0, second);
}

// Splits at any run of whitespace. A blank line gives an empty list, which the parser uses to skip
// it, and a carriage return left at a line's end disappears here too.
std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The extension is compared exactly, so ".H" is not taken for a source file.
bool IsSource(const fs::path& p) {
    static const std::array<const char*, 6> kExt = {".h", ".hpp", ".cpp", ".cc", ".inl", ".ipp"};
    const std::string ext = p.extension().string();
    return std::any_of(kExt.begin(), kExt.end(), [&](const char* e) { return ext == e; });
}

// The includes of one file with their lines; comments (line and block) are skipped.
std::vector<std::pair<int, std::string>> Includes(const std::string& text) {
    // Anchored at the line's start, so only blanks may stand before the '#'. Quoted and angle
    // forms both match, and the group captures the path between the delimiters.
    static const std::regex kInclude(R"re(^\s*#\s*include\s*["<]([^">]+)[">])re");
    std::vector<std::pair<int, std::string>> found;
    std::istringstream in(text);
    // Kept outside the line loop, because a block comment may run over several lines.
    bool inBlock = false;
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        std::string code;
        for (size_t i = 0; i < line.size(); ++i) {
            if (inBlock) {
                if (line.compare(i, 2, "*/") == 0) inBlock = false, ++i;
            } else if (line.compare(i, 2, "/*") == 0) {
                inBlock = true, ++i;
            } else if (line.compare(i, 2, "//") == 0) {
                break;
            } else {
                code += line[i];
            }
        }
        std::smatch m;
        if (std::regex_search(code, m, kInclude)) found.emplace_back(lineNo, m[1].str());
    }
    return found;
}

// The repository-relative path an include reaches: rooted includes as written, others resolved
// against the including file's folder (so "../../game/x.h" cannot slip past). Empty when the
// include is none of the tree's (a system or library header).
std::string Target(const fs::path& root, const std::string& fromFile, const std::string& include) {
    // A rooted path is returned without looking on disk, so an include of a layer file that does
    // not exist is still judged by the table.
    if (LayerOf(include) && !FolderOf(include).empty()) return include;
    // From "engine/core/a.cpp", "../../game/world/x.h" becomes "game/world/x.h", which then counts
    // as game code.
    const fs::path resolved = (fs::path(fromFile).parent_path() / include).lexically_normal();
    const std::string rel = resolved.generic_string();
    // A result starting with ".." lies outside the root. The existence test drops headers such as
    // <vector>, which would otherwise resolve to "engine/core/vector".
    if (rel.starts_with("..") || !fs::exists(root / resolved)) return {};
    return rel;
}

}  // namespace

// The pointer goes into rows, so it holds only while that vector is left unchanged. A folder
// without a row gives null.
const FolderRow* LayerTable::Find(const std::string& folder) const {
    for (const FolderRow& row : rows)
        if (row.folder == folder) return &row;
    return nullptr;
}

// Works in two passes. The first reads every row and keeps the words after the colon as they are;
// the second resolves them, since a row may name a folder listed further down and a wildcard needs
// the full list.
LayerTable ParseLayerTable(const std::string& text, const std::string& name) {
    struct RawRow {
        FolderRow row;
        std::vector<std::string> words;
    };
    std::vector<RawRow> raw;
    std::istringstream in(text);
    int lineNo = 0;
    // Always throws, so the code after a failed check can count on the condition: a colon was
    // found, head[0] exists, the search hit a row.
    auto fail = [&](int line, const std::string& what) {
        throw TableError(name + ":" + std::to_string(line) + ": " + what);
    };
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        // Cuts a '#' comment. With no '#', find gives npos and the line stays whole.
        line = line.substr(0, line.find('#'));
        if (Words(line).empty()) continue;
        const size_t colon = line.find(':');
        if (colon == std::string::npos) fail(lineNo, "expected '<folder> [leaf] [pending] : <folders>'");
        const std::vector<std::string> head = Words(line.substr(0, colon));
        static const std::regex kFolder("[a-z_]+/[a-z_]+");
        // The empty test comes first to guard head[0]. Requiring a known layer here is what lets
        // the second pass dereference LayerOf for each row without checking.
        if (head.empty() || !std::regex_match(head[0], kFolder) || !LayerOf(head[0]))
            fail(lineNo, "expected a folder such as engine/core before ':'");
        RawRow r;
        r.row.folder = head[0];
        r.row.line = lineNo;
        for (size_t i = 1; i < head.size(); ++i) {
            if (head[i] == "leaf")
                r.row.leaf = true;
            else if (head[i] == "pending")
                r.row.pending = true;
            else
                fail(lineNo, "unknown mark '" + head[i] + "' (leaf or pending)");
        }
        // Find returns the first row that matches, so a second row for the same folder would be
        // silently ignored if it were let through.
        for (const RawRow& seen : raw)
            if (seen.row.folder == r.row.folder)
                fail(lineNo,
                     r.row.folder + " already has a row (line " + std::to_string(seen.row.line) + ")");
        r.words = Words(line.substr(colon + 1));
        raw.push_back(std::move(r));
    }

    LayerTable table;
    for (RawRow& r : raw) {
        const Layer layer = *LayerOf(r.row.folder);
        auto add = [&](const std::string& use) {
            if (use != r.row.folder &&
                std::find(r.row.uses.begin(), r.row.uses.end(), use) == r.row.uses.end())
                r.row.uses.push_back(use);
        };
        for (const std::string& word : r.words) {
            if (word == "*" || word == "engine/*") {
                if (word == "*" && layer != Layer::App)
                    fail(r.row.line, "only app/ rows may use '*' (" + r.row.folder + ")");
                for (const RawRow& other : raw)
                    if ((word == "*" && *LayerOf(other.row.folder) != Layer::App) ||
                        (*LayerOf(other.row.folder) == Layer::Engine && !other.row.leaf))
                        add(other.row.folder);
                continue;
            }
            const auto used =
                std::find_if(raw.begin(), raw.end(), [&](const RawRow& o) { return o.row.folder == word; });
            if (used == raw.end()) fail(r.row.line, r.row.folder + " uses " + word + ", which has no row");
            // engine/core naming game/world fails here. Two folders of the same layer pass, and
            // only a cycle between them is a fault.
            if (*LayerOf(word) > layer)
                fail(r.row.line, r.row.folder + " uses " + word + ", which is a layer above it");
            if (used->row.leaf && layer != Layer::App)
                fail(r.row.line, r.row.folder + " uses the leaf " + word + "; only app/ may include a leaf");
            add(word);
        }
    }
    // Moved out only after the second pass, which searches the folders of all raw rows until its
    // end.
    for (RawRow& r : raw) table.rows.push_back(std::move(r.row));
    return table;
}

LayerTable ReadLayerTable(const fs::path& file) {
    return ParseLayerTable(ReadText(file), file.string());
}

std::vector<std::string> FolderCycles(const fs::path& root, const LayerTable& table) {
    // One node per folder, whichever library builds it: a folder built by another's library
    // (engine/di by engine/core) uses it one way only, like any other.
    std::map<std::string, std::vector<std::string>> edges;
    for (const FolderRow& row : table.rows) {
        // A pending or absent folder gets no outgoing edges. Others may still point to it, but no
        // cycle can run through it.
        if (row.pending || !fs::is_directory(root / row.folder)) continue;
        for (const std::string& use : row.uses) {
            auto& out = edges[row.folder];
            if (use != row.folder && std::find(out.begin(), out.end(), use) == out.end()) out.push_back(use);
        }
    }
    // Depth-first, in the table's order; each cycle is said once, from the first of its folders
    // in the table.
    std::vector<std::string> faults;
    std::map<std::string, int> state;  // 0 new, 1 on the path, 2 done
    std::vector<std::string> path;
    // A std::function, so that the lambda can call itself by name.
    std::function<void(const std::string&)> visit = [&](const std::string& folder) {
        state[folder] = 1;
        path.push_back(folder);
        // The recursion below may insert new keys into edges while this vector is being walked.
        // That works because std::map keeps references to its elements valid on insertion; an
        // unordered or flat container would need a second look.
        for (const std::string& next : edges[folder]) {
            // The folder is on the current path, so the loop is the path from it onwards. With the
            // path a, b, c and next b, the text reads "b -> c -> b".
            if (state[next] == 1) {
                std::string loop;
                for (auto it = std::find(path.begin(), path.end(), next); it != path.end(); ++it)
                    loop += *it + " -> ";
                faults.push_back("the folders " + loop + next +
                                 " use each other: a cycle between folders (break it with an interface in "
                                 "the lower folder)");
            } else if (state[next] == 0) {
                visit(next);
            }
        }
        path.pop_back();
        // Finished folders are not entered again, so the search ends and a loop is not reported
        // again from another start.
        state[folder] = 2;
    };
    for (const FolderRow& row : table.rows)
        if (state[row.folder] == 0) visit(row.folder);
    return faults;
}

std::vector<std::string> CheckIncludes(const fs::path& root, const LayerTable& table) {
    std::vector<std::string> faults;
    for (const FolderRow& row : table.rows)
        if (!row.pending && !fs::is_directory(root / row.folder))
            faults.push_back("the table names " + row.folder +
                             ", which does not exist (mark its row pending if it is being written)");
    // Cycles come from the table's rows, not from the includes, so they are reported even when no
    // file uses the edge yet.
    for (std::string& cycle : FolderCycles(root, table)) faults.push_back(std::move(cycle));

    std::vector<std::string> files;
    for (const char* top : {"engine", "foundation", "game", "app", "tests"}) {
        if (!fs::is_directory(root / top)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / top))
            if (entry.is_regular_file() && IsSource(entry.path()))
                files.push_back(fs::relative(entry.path(), root).generic_string());
    }
    // Directory iteration has no fixed order; sorting keeps the report the same from run to run.
    std::sort(files.begin(), files.end());

    std::vector<std::string> undeclared;
    for (const std::string& file : files) {
        const bool isTest = file.starts_with("tests/");
        // A test's layer is the layer its folder mirrors; tests outside the four layers are free.
        const std::string mirrored = isTest ? file.substr(6) : file;
        const std::optional<Layer> layer = LayerOf(mirrored);
        // "tests/game/world/tree_test.cpp" is judged as game code, while
        // "tests/layering/include_check.cpp" mirrors no layer and is skipped.
        if (!layer) continue;
        const std::string folder = FolderOf(mirrored);
        const FolderRow* row = isTest ? nullptr : table.Find(folder);
        if (!isTest && !row) {
            // A file directly under a layer, such as "app/main.cpp", has no folder and so no row
            // to check against.
            if (folder.empty()) continue;
            // An undeclared folder is reported once, at its first file in sorted order. The
            // includes of its files are not checked, as there is no row to compare them with.
            if (std::find(undeclared.begin(), undeclared.end(), folder) == undeclared.end()) {
                undeclared.push_back(folder);
                faults.push_back(file + ": the folder " + folder +
                                 " has no row in the table of layers (cmake/layers.txt)");
            }
            continue;
        }
        for (const auto& [line, include] : Includes(ReadText(root / file))) {
            const std::string target = Target(root, file, include);
            const std::optional<Layer> targetLayer = LayerOf(target);
            if (!targetLayer) continue;  // a test helper or a header outside the layers
            const std::string targetFolder = FolderOf(target);
            const std::string where = file + ":" + std::to_string(line) + ": ";
            // Comes before the exemption for tests, so a test under tests/engine may not include
            // game code either.
            if (*targetLayer > *layer) {
                faults.push_back(where + "includes " + target + ", which points up from " +
                                 kLayerNames[static_cast<size_t>(*layer)] + "/ to " +
                                 kLayerNames[static_cast<size_t>(*targetLayer)] + "/");
                continue;
            }
            const FolderRow* targetRow = table.Find(targetFolder);
            if (!targetRow) {
                faults.push_back(where + "includes " + target + ", whose folder " + targetFolder +
                                 " has no row in the table of layers");
                continue;
            }
            // Has to stay above the use of row, which is null for tests. Tests are held only to
            // the layer order and to the target having a row, and files of one folder may include
            // each other freely.
            if (isTest || targetFolder == folder) continue;
            // Checked before the uses list, so a leaf gets its own message instead of the advice
            // to declare it.
            if (targetRow->leaf && *layer != Layer::App) {
                faults.push_back(where + "includes " + target + " of the leaf " + targetFolder +
                                 ", which only app/ may include");
                continue;
            }
            if (std::find(row->uses.begin(), row->uses.end(), targetFolder) == row->uses.end())
                faults.push_back(where + "includes " + target + ", but " + folder + " does not use " +
                                 targetFolder + " (declare it in cmake/layers.txt if it should)");
        }
    }
    return faults;
}

}  // namespace sg::layering
