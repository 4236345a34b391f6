/*
 * Moves component fields between JSON and C++ values. In the reader, each visit calls Find to
 * locate the value and its place, then parses it; a missing or wrong value leaves the field as it
 * was, and a wrong one adds a problem and reading goes on. Find also remembers the value for a
 * Limits call that follows directly, and the names asked for, which ReportUnknownFields compares
 * with the keys present once all fields were visited. Lists and records are handled by nested
 * readers that share the resolver, project and problem list. The writer mirrors this, filling one
 * slot per field with text or numbers the reader understands.
 */
#include "engine/content/json_fields.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>

#include "engine/content/json_keys.h"
#include "engine/content/project_settings.h"
#include "engine/core/field_checks.h"
#include "engine/core/number_text.h"

namespace sg {
namespace {

using nlohmann::json;

bool ToFloat(const json& j, float& out) {
    if (!j.is_number()) return false;
    double d = j.get<double>();
    // The range is tested as a double, before narrowing: 1e39 is a valid JSON number but would not
    // fit a float.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        return false;
    out = static_cast<float>(d);
    return true;
}

// The length must match exactly. A failure can leave `out` partly filled, so callers pass a local
// array and copy it only on success.
template <std::size_t N>
bool ToFloats(const json& j, float (&out)[N]) {
    if (!j.is_array() || j.size() != N) return false;
    for (std::size_t i = 0; i < N; ++i)
        if (!ToFloat(j[i], out[i])) return false;
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The Parse functions share one convention: an empty result means success and `v` is set;
// otherwise the result says what was expected and `v` is untouched.
std::string ParseBool(const json& j, bool& v) {
    if (!j.is_boolean()) return "expected true or false";
    v = j.get<bool>();
    return {};
}
std::string ParseInt(const json& j, int& v) {
    // A number written with a fraction part, even 3.0, is not an integer here.
    if (!j.is_number_integer()) return "expected an integer";
    // Unsigned values are compared as unsigned, because one above the signed 64-bit range would
    // turn negative: 18446744073709551615 would pass as -1.
    if (j.is_number_unsigned()
            ? j.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())
            : (j.get<std::int64_t>() < std::numeric_limits<int>::min() ||
               j.get<std::int64_t>() > std::numeric_limits<int>::max()))
        return "expected an integer from -2147483648 to 2147483647 (out of range)";
    v = j.get<int>();
    return {};
}
std::string ParseFloat(const json& j, float& v) {
    if (!j.is_number()) return "expected a number";
    if (!ToFloat(j, v)) return "expected a finite number within the range of a 32-bit float (out of range)";
    return {};
}
std::string ParseString(const json& j, std::string& v) {
    if (!j.is_string()) return "expected a string";
    v = j.get<std::string>();
    return {};
}
std::string ParseV2(const json& j, Vector2& v) {
    float f[2];
    if (!ToFloats(j, f)) return "expected a Vector2 as [x, y] of finite numbers";
    v = {f[0], f[1]};
    return {};
}
std::string ParseV3(const json& j, Vector3& v) {
    float f[3];
    if (!ToFloats(j, f)) return "expected a Vector3 as [x, y, z] of finite numbers";
    v = {f[0], f[1], f[2]};
    return {};
}
std::string ParseQuat(const json& j, Quaternion& v) {
    const char* expected =
        "expected a rotation as [x, y, z, w] (a non-zero quaternion) or {\"euler\": [x, y, z]} in degrees";
    if (j.is_object()) {
        auto it = j.find("euler");
        float e[3];
        // Comment keys beside "euler" are not counted, but any other key makes the value wrong.
        if (CountNonCommentKeys(j) != 1 || it == j.end() || !ToFloats(*it, e)) return expected;
        v = Quaternion::Euler(Vector3{e[0], e[1], e[2]});
        return {};
    }
    float f[4];
    if (!ToFloats(j, f)) return expected;
    // Four zeros have no direction, and normalising them below would divide by zero.
    if (f[0] == 0 && f[1] == 0 && f[2] == 0 && f[3] == 0) return expected;
    v = Quaternion{f[0], f[1], f[2], f[3]};
    // Written at another length it stands for the same rotation (a transform would scale by it);
    // a unit value, as saved, is kept bit for bit.
    const double len2 = static_cast<double>(f[0]) * f[0] + static_cast<double>(f[1]) * f[1] +
                        static_cast<double>(f[2]) * f[2] + static_cast<double>(f[3]) * f[3];
    if (!std::isfinite(len2)) return expected;
    // [0, 0, 0, 2] has a squared length of 4, so it is divided by 2 and becomes [0, 0, 0, 1]. The
    // sums are made in double so that very small or large components neither vanish nor overflow
    // when squared.
    if (std::fabs(len2 - 1.0) > 1e-5) {
        const double len = std::sqrt(len2);
        v = Quaternion{static_cast<float>(f[0] / len), static_cast<float>(f[1] / len),
                       static_cast<float>(f[2] / len), static_cast<float>(f[3] / len)};
    }
    return {};
}
std::string ParseColor(const json& j, Color& v) {
    const char* expected =
        "expected a colour as [r, g, b], [r, g, b, a] (0..1) or \"#RRGGBB\" / \"#RRGGBBAA\"";
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return expected;
        // Alpha stays 1 when only three channels are given.
        float c[4] = {0, 0, 0, 1};
        // Reads one pair of digits per channel: "#FF8000" gives 1, 128 / 255 = 0.502 and 0, and
        // nine characters give a fourth pair for alpha.
        for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
            int hi = HexDigit(s[1 + 2 * i]), lo = HexDigit(s[2 + 2 * i]);
            if (hi < 0 || lo < 0) return expected;
            c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        v = Color{c[0], c[1], c[2], c[3]};
        return {};
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return expected;
    float c[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < j.size(); ++i)
        if (!ToFloat(j[i], c[i])) return expected;
    v = Color{c[0], c[1], c[2], c[3]};
    return {};
}

}  // namespace

json FloatToJson(float v) {
    // The double nearest the float's shortest text, so the file shows that text ("0.1").
    char text[kMaxNumberText];
    // Widening 0.1f directly would show as 0.10000000149011612 in the file.
    const auto written = NumberToChars(text, text + sizeof text, v);
    double shortest = 0;
    NumberFromChars(text, written.ptr, shortest);
    return json(shortest);
}

// --- reader ---

JsonFieldReader::JsonFieldReader(const json& fields, FieldOrigin w,
                                 const std::map<std::string, FieldOrigin>* o, ReferenceResolver* r,
                                 const ProjectSettings* p, ContentProblems& pr)
    : object(&fields), where(std::move(w)), origins(o), resolver(r), project(p), problems(pr) {}

// Reads one bare value, such as a list element. There are no keys to search, so every name leads
// to this value.
JsonFieldReader::JsonFieldReader(const json* s, FieldOrigin w, ReferenceResolver* r, const ProjectSettings* p,
                                 ContentProblems& pr)
    : single(s), where(std::move(w)), resolver(r), project(p), problems(pr) {}

const json* JsonFieldReader::Find(std::string_view name, FieldOrigin& at) {
    lastName = name;
    // Cleared first, so that limits for a missing field find nothing to check.
    lastValue = nullptr;
    if (single) {
        at = where;
    } else {
        // Recorded even if the key is absent, because the message about unknown fields lists every
        // name the object accepts.
        seen.emplace_back(name);
        auto it = object->find(name);
        if (it == object->end()) return nullptr;
        at = {where.file, JsonPointerAppend(where.pointer, name)};
        // A place recorded for this field replaces the one worked out from the object, so problems
        // point to where the value was written.
        if (origins)
            if (auto o = origins->find(std::string(name)); o != origins->end()) at = o->second;
        lastValue = &*it;
    }
    if (single) lastValue = single;
    lastAt = at;
    return lastValue;
}

std::string JsonFieldReader::Named(std::string_view name) const {
    return "field \"" + std::string(name) + "\"" + (typeName.empty() ? "" : " of " + typeName);
}

namespace {
// Every number of `j` (one number, or the numbers of nested arrays) that `limits` refuse.
void CheckNumbers(const json& j, const std::string& pointer, const FieldLimits& limits,
                  const std::function<void(const std::string&, const json&)>& fail) {
    // Each bad number is reported at its own pointer: the second element of "/size" at "/size/1".
    // Strings are skipped, so a colour written as text is not range checked.
    if (j.is_number()) {
        if (!limits.Allows(j.get<double>())) fail(pointer, j);
    } else if (j.is_array()) {
        for (std::size_t i = 0; i < j.size(); ++i)
            CheckNumbers(j[i], JsonPointerAppend(pointer, i), limits, fail);
    }
}
}  // namespace

void JsonFieldReader::Limits(std::string_view name, const FieldLimits& limits) {
    // Does nothing when the field was missing, failed to parse, or was not the last one visited; a
    // value that failed has already been reported.
    if (!lastValue || lastName != name) return;
    const json& j = *lastValue;
    // Consumed here, so a second Limits call for the same visit has no effect.
    lastValue = nullptr;
    const FieldOrigin at = lastAt;
    if (limits.notEmpty &&
        ((j.is_string() && j.get_ref<const std::string&>().empty()) || (j.is_array() && j.empty())))
        problems.Add(at.file, at.pointer,
                     Named(name) + (j.is_string() ? ": expected a text that is not empty"
                                                  : ": expected a list with at least one element"));
    if (limits.notZero && j.is_array() && !j.empty()) {
        // One component other than zero is enough to pass: [0, 0, 0] is refused, [0, 1, 0] is not.
        bool zero = true;
        for (const auto& e : j) zero = zero && e.is_number() && e.get<double>() == 0;
        if (zero)
            problems.Add(at.file, at.pointer,
                         Named(name) + ": expected a value that is not zero in every component");
    }
    // The limits test the number as written in the JSON, before it was narrowed to the field's
    // type.
    if (limits.HasNumbers())
        CheckNumbers(j, at.pointer, limits, [&](const std::string& pointer, const json& value) {
            problems.Add(at.file, pointer,
                         Named(name) + ": expected a value " + limits.Describe() + ", not " + value.dump() +
                             " (out of range)");
        });
}

// The shared path of all simple fields: find the value, parse it, then store it or report the
// problem.
template <class T, class F>
void JsonFieldReader::Read(std::string_view name, T& v, F parse) {
    FieldOrigin at;
    const json* j = Find(name, at);
    if (!j) return;
    // Parsing works on a copy, so a failed value cannot leave the field half changed.
    T value = v;
    std::string err = parse(*j, value);
    if (!err.empty()) {
        // Keeps Limits from adding a second problem about the same value.
        lastValue = nullptr;
        problems.Add(at.file, at.pointer, "field \"" + std::string(name) + "\": " + err);
        return;
    }
    v = value;
}

void JsonFieldReader::Visit(std::string_view n, bool& v) {
    Read(n, v, ParseBool);
}
void JsonFieldReader::Visit(std::string_view n, int& v) {
    Read(n, v, ParseInt);
}
void JsonFieldReader::Visit(std::string_view n, float& v) {
    Read(n, v, ParseFloat);
}
void JsonFieldReader::Visit(std::string_view n, std::string& v) {
    Read(n, v, ParseString);
}
void JsonFieldReader::Visit(std::string_view n, Vector2& v) {
    Read(n, v, ParseV2);
}
void JsonFieldReader::Visit(std::string_view n, Vector3& v) {
    Read(n, v, ParseV3);
}
void JsonFieldReader::Visit(std::string_view n, Quaternion& v) {
    Read(n, v, ParseQuat);
}
void JsonFieldReader::Visit(std::string_view n, Color& v) {
    Read(n, v, ParseColor);
}

void JsonFieldReader::Visit(std::string_view n, LayerMask& v) {
    const ProjectSettings* p = project;
    Read(n, v, [p](const json& j, LayerMask& m) -> std::string {
        // An integer is taken as the bit set itself, without asking the project about its layers.
        if (j.is_number_integer()) {
            int bits;
            if (!ParseInt(j, bits).empty())
                return "expected a layer mask as a 32-bit integer or an array of layer names";
            m.value = bits;
            return {};
        }
        if (!j.is_array())
            return "expected a layer mask as an array of layer names, e.g. [\"Tree\", \"Web\"]";
        LayerMask r;
        for (const auto& e : j) {
            if (!e.is_string()) return "expected a layer mask as an array of layer names";
            // Without project settings no name can be resolved, so any name is reported as
            // unknown.
            int layer = p ? p->LayerIndex(e.get<std::string>()) : -1;
            if (layer < 0)
                return "expected names of the project's layers, not \"" + e.get<std::string>() + "\"";
            // The shift is unsigned so that layer 31 can set the top bit. Layers 1 and 3 add 2 and
            // 8, which is 10.
            r.value |= static_cast<std::int32_t>(1u << layer);
        }
        m = r;
        return {};
    });
}

void JsonFieldReader::Enum(std::string_view n, int& v, const std::vector<EnumName>& names) {
    Read(n, v, [&names](const json& j, int& value) -> std::string {
        std::string list;
        // Built before parsing because several of the messages below quote it.
        for (const auto& e : names) list += std::string(list.empty() ? "" : ", ") + e.name;
        if (j.is_string()) {
            for (const auto& e : names)
                if (j.get_ref<const std::string&>() == e.name) {
                    value = e.value;
                    return {};
                }
            if (names.empty()) return "expected the enumeration's integer value";
            return "expected one of " + list + ", not \"" + j.get<std::string>() + "\"";
        }
        int i;
        if (!ParseInt(j, i).empty()) return names.empty() ? "expected an integer" : "expected one of " + list;
        if (names.empty()) {
            value = i;
            return {};
        }
        // With names declared, an integer must equal one of their values; only an enum without
        // names takes any integer.
        for (const auto& e : names)
            if (e.value == i) {
                value = i;
                return {};
            }
        return "expected one of " + list + " (" + std::to_string(i) + " is none of their values)";
    });
}

void JsonFieldReader::Reference(std::string_view n, const RefField& ref) {
    FieldOrigin at;
    const json* j = Find(n, at);
    if (!j) return;
    // An explicit null clears the reference, while a missing key leaves it alone.
    if (j->is_null()) {
        ref.clear(ref.ref);
        return;
    }
    if (!j->is_string()) {
        lastValue = nullptr;
        problems.Add(at.file, at.pointer,
                     "field \"" + std::string(n) +
                         "\": expected a reference (\"Root/Child\", \"Root/Child#TypeName\", "
                         "\"template:name\") or null");
        return;
    }
    // With no resolver the text is only checked to be a string, and the reference keeps its value.
    if (!resolver) return;
    std::string err = resolver->Resolve(j->get<std::string>(), ref);
    if (!err.empty()) problems.Add(at.file, at.pointer, "field \"" + std::string(n) + "\": " + err);
}

void JsonFieldReader::List(std::string_view n, const ListField& list) {
    FieldOrigin at;
    const json* j = Find(n, at);
    if (!j) return;
    if (!j->is_array()) {
        lastValue = nullptr;
        problems.Add(at.file, at.pointer, "field \"" + std::string(n) + "\": expected an array");
        return;
    }
    // The list takes the array's length before any element is read, so each index exists. An
    // element that fails to parse keeps the value it has after the resize.
    list.resize(list.list, j->size());
    for (std::size_t i = 0; i < j->size(); ++i) {
        // The element's pointer extends the list's, so a problem in the third element of "/points"
        // is reported at "/points/2".
        JsonFieldReader element(&(*j)[i], {at.file, JsonPointerAppend(at.pointer, i)}, resolver, project,
                                problems);
        element.typeName = typeName;
        list.element(list.list, i, element, n, list.context);
    }
    // Limits called next apply to the array as a whole, which lets them check for emptiness and
    // reach the numbers in its elements.
    lastName = n;
    lastValue = j;
    lastAt = at;
}

void JsonFieldReader::Record(std::string_view n, const RecordField& record) {
    FieldOrigin at;
    const json* j = Find(n, at);
    if (!j) return;
    if (!j->is_object()) {
        lastValue = nullptr;
        problems.Add(at.file, at.pointer, Named(n) + ": expected an object of field names and values");
        return;
    }
    // No origins are passed on: places inside the record follow from the record's own place.
    JsonFieldReader inner(*j, at, nullptr, resolver, project, problems);
    inner.typeName = typeName;
    record.fields(record.record, inner);
    // Must come after the fields were visited, since that is what fills the list of known names.
    inner.ReportUnknownFields("field \"" + std::string(n) + "\"" +
                              (typeName.empty() ? "" : " of " + typeName));
    // The record's own check runs on the stored values, after all its fields were read, so it can
    // compare fields with each other.
    if (record.check) {
        static const ProjectSettings none;
        // Without a project the check sees default settings. They are static, so the reference
        // stays valid.
        FieldChecks checks(project ? *project : none);
        record.check(record.record, checks);
        // A failure points to the field's key if the file has one; a field left at its default has
        // no place of its own, so the record is named instead.
        for (const auto& f : checks.Failures())
            problems.Add(at.file, j->contains(f.field) ? JsonPointerAppend(at.pointer, f.field) : at.pointer,
                         Named(n) + (f.field.empty() ? "" : "/" + f.field) + ": " + f.expected);
    }
    lastName = n;
    lastValue = j;
    lastAt = at;
}

void JsonFieldReader::ReportUnknownFields(std::string_view what) {
    // A reader of a single value has no keys to compare.
    if (!object) return;
    for (auto it = object->begin(); it != object->end(); ++it) {
        if (IsCommentKey(it.key())) continue;
        bool known = false;
        for (const auto& s : seen) known = known || s == it.key();
        if (known) continue;
        FieldOrigin at{where.file, JsonPointerAppend(where.pointer, it.key())};
        if (origins)
            if (auto o = origins->find(it.key()); o != origins->end()) at = o->second;
        std::string list;
        for (const auto& s : seen) list += std::string(list.empty() ? "" : ", ") + s;
        problems.Add(at.file, at.pointer,
                     "unknown field \"" + it.key() + "\" of " + std::string(what) + "; expected one of: " +
                         (list.empty() ? std::string("(it has no authored fields)") : list));
    }
}

// --- writer ---

JsonFieldWriter::JsonFieldWriter(json& o, ReferenceNamer* n, const ProjectSettings* p)
    : out(&o), namer(n), project(p) {
    // An existing object is kept, so fields are added to it or replace those of the same name.
    if (!out->is_object()) *out = json::object();
}

// Element mode, chosen by the extra bool: the visit writes the whole value, so it is not turned
// into an object first.
JsonFieldWriter::JsonFieldWriter(json* s, ReferenceNamer* n, const ProjectSettings* p, bool)
    : out(s), element(true), namer(n), project(p) {}

json& JsonFieldWriter::Slot(std::string_view name) {
    // Asking for a key creates it, so fields of an object need no preparation.
    return element ? *out : (*out)[std::string(name)];
}

void JsonFieldWriter::Visit(std::string_view n, bool& v) {
    Slot(n) = v;
}
void JsonFieldWriter::Visit(std::string_view n, int& v) {
    Slot(n) = v;
}
void JsonFieldWriter::Visit(std::string_view n, float& v) {
    Slot(n) = FloatToJson(v);
}
void JsonFieldWriter::Visit(std::string_view n, std::string& v) {
    Slot(n) = v;
}
void JsonFieldWriter::Visit(std::string_view n, Vector2& v) {
    Slot(n) = {FloatToJson(v.x), FloatToJson(v.y)};
}
void JsonFieldWriter::Visit(std::string_view n, Vector3& v) {
    Slot(n) = {FloatToJson(v.x), FloatToJson(v.y), FloatToJson(v.z)};
}
void JsonFieldWriter::Visit(std::string_view n, Quaternion& v) {
    Slot(n) = {FloatToJson(v.x), FloatToJson(v.y), FloatToJson(v.z), FloatToJson(v.w)};
}
void JsonFieldWriter::Visit(std::string_view n, Color& v) {
    Slot(n) = {FloatToJson(v.r), FloatToJson(v.g), FloatToJson(v.b), FloatToJson(v.a)};
}
void JsonFieldWriter::Visit(std::string_view n, LayerMask& v) {
    json names = json::array();
    // Names are used only if every set layer has one, since a list missing a name would lose that
    // bit. With layers 0 and 5 set and 5 unnamed, the integer 33 is written instead.
    bool allNamed = project != nullptr;
    for (int i = 0; i < 32 && allNamed; ++i)
        if (v.Contains(i)) {
            if (project->LayerName(i).empty())
                allNamed = false;
            else
                names.push_back(project->LayerName(i));
        }
    if (allNamed)
        Slot(n) = names;
    else
        Slot(n) = v.value;
}
void JsonFieldWriter::Enum(std::string_view n, int& v, const std::vector<EnumName>& names) {
    // The first name with this value wins when several share it; a value without a name is written
    // as its integer.
    for (const auto& e : names)
        if (e.value == v) {
            Slot(n) = e.name;
            return;
        }
    Slot(n) = v;
}
void JsonFieldWriter::Reference(std::string_view n, const RefField& ref) {
    Object* target = ref.get(ref.ref);
    // An empty reference, or any reference when there is no namer, becomes null.
    Slot(n) = target && namer ? namer->Name(*target, ref) : json(nullptr);
}
void JsonFieldWriter::List(std::string_view n, const ListField& list) {
    json arr = json::array();
    std::size_t size = list.size(list.list);
    for (std::size_t i = 0; i < size; ++i) {
        // Every element is built in its own value and moved into the array, so nested lists and
        // records do not touch their neighbours.
        json e;
        JsonFieldWriter w(&e, namer, project, true);
        list.element(list.list, i, w, n, list.context);
        arr.push_back(std::move(e));
    }
    Slot(n) = std::move(arr);
}

void JsonFieldWriter::Record(std::string_view n, const RecordField& record) {
    json& slot = Slot(n);
    // Starts from an empty object, so keys from an earlier write of this record do not remain.
    slot = json::object();
    JsonFieldWriter w(slot, namer, project);
    record.fields(record.record, w);
}

}  // namespace sg
