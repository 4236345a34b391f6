/*
 * Turns a project's settings file into a checked ProjectSettings, answers lookups on it, writes it
 * back as JSON and hands it to the engine. Load gets the document through ReadJsonFile and
 * ParseJsonText, then Parse checks it member by member. Problems gather in one ContentProblems on
 * the way, and Load throws them together at the end. Two process-wide lists, filled by AddApplier
 * and AddCheck, hold the functions that Apply and RunChecks call, so registration has to come
 * before those calls.
 */
#include "engine/content/project_settings.h"

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/content/json_keys.h"
#include "engine/core/engine.h"

namespace sg {
namespace {

// A static inside a function is built on first use, so AddApplier also works from the static
// initializers of another source file.
std::vector<ProjectSettings::Applier>& ApplierList() {
    static std::vector<ProjectSettings::Applier> list;
    return list;
}

// Used for layer and scene names. A scene name becomes a file name, so a separator in it would
// point into another folder.
bool IsSimpleName(const std::string& s) {
    if (s.empty() || s == "." || s == ".." || HasControlCharacter(s)) return false;
    for (char c : s)
        if (c == '/' || c == '\\' || c == ':' || c == '#') return false;
    return true;
}

// Arrays and objects nested deeper than this are refused: reading a scene walks them recursively.
constexpr int kMaxJsonDepth = 256;

// What the JSON parser would take but content must not: nesting deeper than kMaxJsonDepth, which
// would exhaust the stack of whoever walks the document, and NUL bytes, at which the parser stops
// reading and quietly ignores the rest of the file. Returns "" or the problem.
std::string CheckJsonText(const std::string& text) {
    // `depth` counts open brackets. A stray closing bracket may take it below 0, which the parse
    // that follows reports as a syntax error.
    int depth = 0;
    bool inString = false, escaped = false;
    std::size_t line = 1, column = 0;
    for (char ch : text) {
        ++column;
        if (ch == '\n') {
            ++line;
            column = 0;
        }
        auto at = [&] { return " at line " + std::to_string(line) + ", column " + std::to_string(column); };
        if (ch == '\0') return "a NUL byte" + at() + " (expected JSON text)";
        // Brackets inside a string are text, not nesting. `escaped` covers just the one character
        // after a backslash, so in "a\"[" the inner quote does not end the string and the bracket
        // is not counted.
        if (inString) {
            if (escaped)
                escaped = false;
            else if (ch == '\\')
                escaped = true;
            else if (ch == '"')
                inString = false;
        } else if (ch == '"') {
            inString = true;
        } else if (ch == '[' || ch == '{') {
            // Incremented before the comparison: 256 open levels pass and the 257th bracket is
            // refused.
            if (++depth > kMaxJsonDepth)
                return "arrays and objects nested deeper than " + std::to_string(kMaxJsonDepth) + " levels" +
                       at() + " (expected at most " + std::to_string(kMaxJsonDepth) + ")";
        } else if (ch == ']' || ch == '}') {
            --depth;
        }
    }
    return {};
}

// Finds the first key written twice in one object, which the parser would take silently, keeping
// only the last of the values.
class DuplicateKeyFinder final : public nlohmann::json_sax<nlohmann::json> {
public:
    // JSON pointer of the second occurrence, or "" when every key is written once.
    std::string duplicate;
    bool found = false;

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override {
        // The parent's index stays as it is, so it names this container while its members are
        // read; End advances it.
        levels.emplace_back().object = true;
        return true;
    }
    bool key(string_t& k) override {
        Level& top = levels.back();
        top.key = k;
        // comments ("// ...") may repeat
        if (!IsCommentKey(k) && !top.keys.insert(k).second) {
            // Joins the enclosing levels; the innermost is left out because the repeated key is
            // appended after the loop. In {"a": [1, {"b": 2, "b": 3}]} the outer object gives /a,
            // the array has counted one finished element and gives /1, and the result is /a/1/b.
            for (std::size_t i = 0; i + 1 < levels.size(); ++i)
                duplicate = levels[i].object ? JsonPointerAppend(duplicate, levels[i].key)
                                             : JsonPointerAppend(duplicate, levels[i].index);
            duplicate = JsonPointerAppend(duplicate, k);
            found = true;
            return false;
        }
        return true;
    }
    bool end_object() override { return End(); }
    bool start_array(std::size_t) override {
        levels.emplace_back().object = false;
        return true;
    }
    bool end_array() override { return End(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;  // the parse proper reports it
    }

private:
    struct Level {
        bool object = false;
        std::size_t index = 0;  // of the next element (arrays)
        std::string key;        // of the current member (objects)
        std::set<std::string> keys;
    };
    // Runs after each finished value, scalar or container. Only arrays count them, and a value at
    // the top of the document has no level to count in.
    bool Value() {
        if (!levels.empty() && !levels.back().object) ++levels.back().index;
        return true;
    }
    bool End() {
        // The pop must come first: Value then sees the parent, in which the closed container is
        // one finished element.
        levels.pop_back();
        return Value();
    }
    std::vector<Level> levels;
};

}  // namespace

ProjectSettings::ProjectSettings() {
    layerNames[0] = "Default";
    // All bits set: every layer collides with every layer, itself included, until an ignored pair
    // clears bits.
    collisionMasks.fill(0xFFFFFFFFu);
}

int ProjectSettings::LayerIndex(std::string_view name) const {
    // Unused slots hold "", so without this test an empty name would match the first unnamed
    // layer.
    if (name.empty()) return -1;
    for (int i = 0; i < 32; ++i)
        if (layerNames[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

// The reference for a valid layer points into this object and must not outlive it. Other numbers
// give an empty string, just as an unnamed layer does.
const std::string& ProjectSettings::LayerName(int layer) const {
    static const std::string none;
    return layer >= 0 && layer < 32 ? layerNames[static_cast<std::size_t>(layer)] : none;
}

// Reads only the row of `a`, which suffices because Parse clears both bits of a pair. The range
// test also keeps the shift below 32, beyond which it is undefined.
bool ProjectSettings::Collides(int a, int b) const {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return (collisionMasks[static_cast<std::size_t>(a)] >> b) & 1u;
}

int ProjectSettings::SceneIndex(std::string_view name) const {
    for (std::size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i] == name) return static_cast<int>(i);
    return -1;
}

bool ProjectSettings::HasTag(std::string_view tag) const {
    // "Untagged" exists without being listed, so Parse refuses it in /tags in the same way as a
    // repeat.
    if (tag == "Untagged") return true;
    for (const auto& t : tags)
        if (t == tag) return true;
    return false;
}

// The value must be stored as an integer: 3 is returned, while 3.0 or "3" gives the fallback.
// GameFloat takes both 3 and 3.0.
int ProjectSettings::GameInt(std::string_view name, int fallback) const {
    auto it = gameSettings.find(name);
    return it != gameSettings.end() && it->is_number_integer() ? it->get<int>() : fallback;
}
float ProjectSettings::GameFloat(std::string_view name, float fallback) const {
    auto it = gameSettings.find(name);
    return it != gameSettings.end() && it->is_number() ? it->get<float>() : fallback;
}
std::string ProjectSettings::GameString(std::string_view name, const std::string& fallback) const {
    auto it = gameSettings.find(name);
    return it != gameSettings.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// Reports a bad member and goes on, so one run covers the whole document. /layers must be read
// before /collisionMatrix, which looks its names up in the result.
ProjectSettings ProjectSettings::Parse(const nlohmann::json& doc, const std::string& f,
                                       ContentProblems& problems) {
    ProjectSettings p;
    p.file = f;
    if (!doc.is_object()) {
        problems.Add(f, "", "expected a JSON object with the project's settings");
        return p;
    }
    CheckKeys(doc,
              {"$schema", "fixedTimestep", "referenceResolution", "layers", "collisionMatrix", "tags",
               "scenes", "gameSettings"},
              f, "", problems);

    // The type test comes first because get<double>() throws on other types. The lower bound is
    // negated so that a NaN, which fails every comparison, is refused too.
    if (auto it = doc.find("fixedTimestep"); it != doc.end()) {
        // below a tenth of a millisecond a frame would run thousands of steps (or none, once it rounds to 0)
        if (!it->is_number() || !(it->get<double>() >= 0.0001) || it->get<double>() > 1)
            problems.Add(f, "/fixedTimestep",
                         "expected a number of seconds above 0 (at least 0.0001) and at most 1");
        else
            p.fixedTimestep = it->get<float>();
    }
    if (auto it = doc.find("referenceResolution"); it != doc.end()) {
        if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
            !((*it)[0].get<double>() >= 1) || !((*it)[1].get<double>() >= 1) ||
            (*it)[0].get<double>() > 1e6 || (*it)[1].get<double>() > 1e6)
            problems.Add(f, "/referenceResolution", "expected [width, height] of pixels from 1 to 1000000");
        else
            p.referenceResolution = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    }
    if (auto it = doc.find("layers"); it != doc.end()) {
        if (!it->is_object()) {
            problems.Add(f, "/layers",
                         "expected an object of layer names and numbers, e.g. {\"Default\": 0, \"Tree\": 8}");
        } else {
            // An authored /layers replaces the defaults, "Default" for layer 0 included; a file
            // that wants that name has to list it.
            p.layerNames.fill(std::string());
            for (auto l = it->begin(); l != it->end(); ++l) {
                if (IsCommentKey(l.key())) continue;
                std::string ptr = JsonPointerAppend("/layers", l.key());
                if (!l->is_number_integer() || l->get<long long>() < 0 || l->get<long long>() > 31) {
                    problems.Add(f, ptr, "expected a layer number from 0 to 31");
                    continue;
                }
                if (!IsSimpleName(l.key())) {
                    problems.Add(f, ptr, "expected a layer name without '/', '#', ':' or control characters");
                    continue;
                }
                auto& slot = p.layerNames[l->get<std::size_t>()];
                // The first name taken keeps the number. nlohmann::json iterates an object in
                // sorted key order, so for {"Web": 8, "Tree": 8} "Tree" gets layer 8 and "Web" is
                // reported, whatever the order in the file.
                if (!slot.empty())
                    problems.Add(f, ptr,
                                 "layer number " + std::to_string(l->get<int>()) + " is already named \"" +
                                     slot + "\"; expected one name per layer number");
                else
                    slot = l.key();
            }
        }
    }
    if (auto it = doc.find("collisionMatrix"); it != doc.end()) {
        if (!it->is_object()) {
            problems.Add(f, "/collisionMatrix",
                         "expected an object {\"ignore\": [[\"LayerA\", \"LayerB\"], ...]}");
        } else {
            CheckKeys(*it, {"ignore"}, f, "/collisionMatrix", problems);
            auto ig = it->find("ignore");
            if (ig != it->end() && !ig->is_array()) {
                problems.Add(f, "/collisionMatrix/ignore", "expected an array of layer-name pairs");
            } else if (ig != it->end()) {
                for (std::size_t i = 0; i < ig->size(); ++i) {
                    const auto& pair = (*ig)[i];
                    std::string ptr = JsonPointerAppend("/collisionMatrix/ignore", i);
                    if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() ||
                        !pair[1].is_string()) {
                        problems.Add(f, ptr, "expected a pair of layer names [\"LayerA\", \"LayerB\"]");
                        continue;
                    }
                    // Both names are looked up before the pair is skipped, so two unknown names
                    // yield two problems.
                    int a = p.LayerIndex(pair[0].get<std::string>());
                    int b = p.LayerIndex(pair[1].get<std::string>());
                    if (a < 0)
                        problems.Add(
                            f, ptr + "/0",
                            "expected a layer named in /layers, not \"" + pair[0].get<std::string>() + "\"");
                    if (b < 0)
                        problems.Add(
                            f, ptr + "/1",
                            "expected a layer named in /layers, not \"" + pair[1].get<std::string>() + "\"");
                    if (a < 0 || b < 0) continue;
                    // Both rows are cleared so that Collides answers the same either way round.
                    // For layers 8 and 9, mask 8 loses bit 9 (0x200) and mask 9 loses bit 8
                    // (0x100). Naming one layer twice makes it ignore itself.
                    p.collisionMasks[static_cast<std::size_t>(a)] &= ~(1u << b);
                    p.collisionMasks[static_cast<std::size_t>(b)] &= ~(1u << a);
                }
            }
        }
    }
    if (auto it = doc.find("tags"); it != doc.end()) {
        if (!it->is_array()) {
            problems.Add(f, "/tags", "expected an array of tag names");
        } else {
            for (std::size_t i = 0; i < it->size(); ++i) {
                const auto& t = (*it)[i];
                if (!t.is_string() || t.get<std::string>().empty() ||
                    HasControlCharacter(t.get<std::string>())) {
                    problems.Add(f, JsonPointerAppend("/tags", i),
                                 "expected a non-empty tag name without control characters");
                } else if (p.HasTag(t.get<std::string>())) {
                    problems.Add(
                        f, JsonPointerAppend("/tags", i),
                        "tag \"" + t.get<std::string>() + "\" is listed twice; expected each tag once");
                } else {
                    p.tags.push_back(t.get<std::string>());
                }
            }
        }
    }
    // Unlike the members above, /scenes is required: a missing or empty list is a problem.
    auto sc = doc.find("scenes");
    if (sc == doc.end() || !sc->is_array() || sc->empty()) {
        problems.Add(f, "/scenes",
                     "expected a non-empty array of scene names in build order (index 0: the start scene)");
    } else {
        for (std::size_t i = 0; i < sc->size(); ++i) {
            const auto& s = (*sc)[i];
            std::string ptr = JsonPointerAppend("/scenes", i);
            if (!s.is_string() || !IsSimpleName(s.get<std::string>())) {
                problems.Add(
                    f, ptr,
                    "expected a scene name (the file scenes/<name>.json), without '/', '\\', ':' or '#'");
            } else if (p.SceneIndex(s.get<std::string>()) >= 0) {
                problems.Add(
                    f, ptr,
                    "scene \"" + s.get<std::string>() + "\" is listed twice; expected each scene once");
            } else {
                p.scenes.push_back(s.get<std::string>());
            }
        }
    }
    // Kept whole, comment keys included; the values are not checked here, and GameInt, GameFloat
    // and GameString test the type on reading.
    if (auto it = doc.find("gameSettings"); it != doc.end()) {
        if (!it->is_object())
            problems.Add(f, "/gameSettings", "expected an object of named values");
        else
            p.gameSettings = *it;
    }
    return p;
}

ProjectSettings ProjectSettings::Load(const std::filesystem::path& file) {
    ContentProblems problems;
    nlohmann::json doc = ReadJsonFile(file, file.string(), problems, file_kinds::kProject);
    ProjectSettings p;
    // Skipped after a failed read, whose null document would only add a second, misleading
    // problem.
    if (problems.empty()) p = Parse(doc, file.string(), problems);
    if (!problems.empty()) throw ContentError(problems.All());
    return p;
}

// Writes the form that Parse reads, so a member added to one belongs in the other too. "$schema"
// and comment keys outside gameSettings are not stored by Parse and do not come back.
nlohmann::json ProjectSettings::ToJson() const {
    nlohmann::json doc = nlohmann::json::object();
    doc["fixedTimestep"] = fixedTimestep;
    doc["referenceResolution"] = {referenceResolution.x, referenceResolution.y};
    nlohmann::json layers = nlohmann::json::object();
    for (int i = 0; i < 32; ++i)
        if (!layerNames[static_cast<std::size_t>(i)].empty())
            layers[layerNames[static_cast<std::size_t>(i)]] = i;
    doc["layers"] = layers;
    nlohmann::json ignore = nlohmann::json::array();
    // `b` starts at `a`, so each pair is written once and a layer that ignores itself is kept, as
    // in ["Tree", "Tree"]. Unnamed layers are left out because a pair is written by name.
    for (int a = 0; a < 32; ++a)
        for (int b = a; b < 32; ++b)
            if (!layerNames[static_cast<std::size_t>(a)].empty() &&
                !layerNames[static_cast<std::size_t>(b)].empty() && !Collides(a, b))
                ignore.push_back(
                    {layerNames[static_cast<std::size_t>(a)], layerNames[static_cast<std::size_t>(b)]});
    doc["collisionMatrix"] = {{"ignore", ignore}};
    doc["tags"] = tags;
    doc["scenes"] = scenes;
    doc["gameSettings"] = gameSettings;
    return doc;
}

// The timestep is set before the appliers run, which they do in order of registration. An applier
// must not call AddApplier: growing the list would invalidate the loop over it.
void ProjectSettings::Apply(Engine& engine) const {
    engine.mutableTime().fixedDeltaTime = fixedTimestep;
    for (Applier a : ApplierList()) a(engine, *this);
}

void ProjectSettings::AddApplier(Applier applier) {
    // Registering the same applier again has no effect, so it runs once per Apply.
    for (Applier a : ApplierList())
        if (a == applier) return;
    ApplierList().push_back(applier);
}

const std::vector<ProjectSettings::Applier>& ProjectSettings::Appliers() {
    return ApplierList();
}

namespace {
std::vector<ProjectSettings::Check>& CheckList() {
    static std::vector<ProjectSettings::Check> list;
    return list;
}
}  // namespace

void ProjectSettings::AddCheck(Check check) {
    for (Check c : CheckList())
        if (c == check) return;
    CheckList().push_back(check);
}

// This is the live list, not a copy: a later AddCheck may move its elements and invalidate
// iterators into it.
const std::vector<ProjectSettings::Check>& ProjectSettings::Checks() {
    return CheckList();
}

// Neither Load nor Parse calls this; running the checks is a separate step for the caller.
void ProjectSettings::RunChecks(ContentProblems& problems) const {
    for (Check c : CheckList()) c(*this, problems);
}

void ProjectSettings::RequireLayers(std::initializer_list<const char*> names,
                                    ContentProblems& problems) const {
    for (const char* name : names)
        if (LayerIndex(name) < 0)
            problems.Add(file, "/layers",
                         std::string("the code looks up the layer \"") + name +
                             "\" by name; expected it among the layers (a number from 0 to 31)");
}

// `file` is what gets opened, `name` is what problems call it. Failure returns null, but so does a
// file that holds just null, so callers must look at `problems` to tell them apart.
nlohmann::json ReadJsonFile(const std::filesystem::path& file, const std::string& name,
                            ContentProblems& problems, const FileKind& kind) {
    BoundedRead read = ReadBoundedFile(file, kind);
    if (!read.text) {
        problems.Add(name, "",
                     "the file " + read.problem + " (expected a JSON file at " + file.string() + ")");
        return nullptr;
    }
    return ParseJsonText(*read.text, name, problems);
}

nlohmann::json ParseJsonText(const std::string& text, const std::string& name, ContentProblems& problems) {
    // Has to come before both parsing passes, since it catches the NUL bytes and deep nesting that
    // they would let through.
    if (std::string why = CheckJsonText(text); !why.empty()) {
        problems.Add(name, "", why);
        return nullptr;
    }
    DuplicateKeyFinder keys;
    // The result of sax_parse is not used: a syntax error ends it too, but leaves `found` false,
    // and the parse below then supplies the message.
    if (nlohmann::json::sax_parse(text, &keys); keys.found) {
        problems.Add(name, keys.duplicate,
                     "this key is written twice in its object (only one of the values would count); "
                     "expected each key once");
        return nullptr;
    }
    // parse_error derives from nlohmann::json::exception, so its handler must stand first or the
    // general one would take syntax errors as well.
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        problems.Add(name, "", std::string("malformed JSON: ") + e.what() + " (expected well-formed JSON)");
        return nullptr;
    } catch (const nlohmann::json::exception& e) {
        // a number beyond the range of a double ("1e400") is refused while parsing, but not as a syntax error
        problems.Add(name, "",
                     std::string("unreadable JSON: ") + e.what() +
                         " (expected numbers within the range of a 64-bit float)");
        return nullptr;
    }
}

}  // namespace sg
