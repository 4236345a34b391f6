#pragma once
// Authored fields in JSON. JsonFieldReader applies a component's "fields" object through the
// component's Fields(FieldVisitor&) list, checking every value; JsonFieldWriter writes the list
// back. Both are the only places that know how a field type looks in a file:
//
//   bool true · int 3 · float 1.5 · string "text" · Vector2 [x, y] · Vector3 [x, y, z]
//   Quaternion [x, y, z, w] or {"euler": [x, y, z]} (degrees) · Color [r, g, b] or [r, g, b, a]
//   or "#RRGGBB" / "#RRGGBBAA" · LayerMask ["Tree", "Web"] (layer names) or an integer bit set
//   enum "Name" (one of the type's names) or its integer value · list [ ... ] of any of these
//   record {"field": value, ...} (a struct's own fields) · Curve {"keys": [{"time": 0, ...}]}
//   reference null, "Root/Child" (object), "Root/Child#TypeName" (component; "#TypeName[1]"
//   for the second of that type), "template:name", "template:name/Child#TypeName"
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/content/content_error.h"
#include "engine/core/fields.h"

namespace sg {

struct ProjectSettings;

// Where a value was written: its file and JSON pointer.
struct FieldOrigin {
    std::string file;
    std::string pointer;
};

// Turns reference text into a target.
class ReferenceResolver {
public:
    virtual ~ReferenceResolver() = default;
    // Points `ref` at what `text` names. Returns "" on success, otherwise what was expected.
    virtual std::string Resolve(const std::string& text, const RefField& ref) = 0;
};

// Turns a target into reference text.
class ReferenceNamer {
public:
    virtual ~ReferenceNamer() = default;
    // The text (or null) that names `target` for a field declared as `ref`; throws EngineError
    // when the target cannot be named from the file being written.
    virtual nlohmann::json Name(const Object& target, const RefField& ref) = 0;
};

class JsonFieldReader final : public FieldVisitor {
public:
    // Reads the members of `fields` (an object). `origins` gives the place of members that came
    // from elsewhere (overrides); other members are at `where`/<name>. A null resolver leaves
    // references alone after checking that they are strings or null.
    JsonFieldReader(const nlohmann::json& fields, FieldOrigin where,
                    const std::map<std::string, FieldOrigin>* origins, ReferenceResolver* resolver,
                    const ProjectSettings* project, ContentProblems& problems);

    // Reports every member that the visited component did not list.
    void ReportUnknownFields(std::string_view what);

    void Visit(std::string_view name, bool& v) override;
    void Visit(std::string_view name, int& v) override;
    void Visit(std::string_view name, float& v) override;
    void Visit(std::string_view name, std::string& v) override;
    void Visit(std::string_view name, Vector2& v) override;
    void Visit(std::string_view name, Vector3& v) override;
    void Visit(std::string_view name, Quaternion& v) override;
    void Visit(std::string_view name, Color& v) override;
    void Visit(std::string_view name, LayerMask& v) override;
    void Reference(std::string_view name, const RefField& ref) override;
    void List(std::string_view name, const ListField& list) override;
    void Enum(std::string_view name, int& value, const std::vector<EnumName>& names) override;
    void Record(std::string_view name, const RecordField& record) override;
    void Limits(std::string_view name, const FieldLimits& limits) override;

    // The type whose fields are read, for messages ("field \"speed\" of Fly: ...").
    void SetTypeName(std::string_view name) { typeName = name; }

private:
    // One value (a list element).
    JsonFieldReader(const nlohmann::json* single, FieldOrigin where, ReferenceResolver* resolver,
                    const ProjectSettings* project, ContentProblems& problems);
    // The value of `name` and its place, or nullptr when the file does not set it.
    const nlohmann::json* Find(std::string_view name, FieldOrigin& at);
    template <class T, class F>
    void Read(std::string_view name, T& v, F parse);
    // "field \"name\"" or "field \"name\" of Type".
    std::string Named(std::string_view name) const;

    const nlohmann::json* object = nullptr;
    const nlohmann::json* single = nullptr;
    FieldOrigin where;
    const std::map<std::string, FieldOrigin>* origins = nullptr;
    ReferenceResolver* resolver;
    const ProjectSettings* project;
    ContentProblems& problems;
    std::vector<std::string> seen;
    std::string typeName;
    // The field visited last, while its limits may follow: its name, value and place.
    std::string lastName;
    const nlohmann::json* lastValue = nullptr;
    FieldOrigin lastAt;
};

class JsonFieldWriter final : public FieldVisitor {
public:
    // Writes into `out` (made an object). A null namer writes references as null.
    JsonFieldWriter(nlohmann::json& out, ReferenceNamer* namer, const ProjectSettings* project);

    void Visit(std::string_view name, bool& v) override;
    void Visit(std::string_view name, int& v) override;
    void Visit(std::string_view name, float& v) override;
    void Visit(std::string_view name, std::string& v) override;
    void Visit(std::string_view name, Vector2& v) override;
    void Visit(std::string_view name, Vector3& v) override;
    void Visit(std::string_view name, Quaternion& v) override;
    void Visit(std::string_view name, Color& v) override;
    void Visit(std::string_view name, LayerMask& v) override;
    void Reference(std::string_view name, const RefField& ref) override;
    void List(std::string_view name, const ListField& list) override;
    void Enum(std::string_view name, int& value, const std::vector<EnumName>& names) override;
    void Record(std::string_view name, const RecordField& record) override;

private:
    JsonFieldWriter(nlohmann::json* single, ReferenceNamer* namer, const ProjectSettings* project, bool);
    nlohmann::json& Slot(std::string_view name);

    nlohmann::json* out;
    bool element = false;
    ReferenceNamer* namer;
    const ProjectSettings* project;
};

// A float as the shortest decimal that reads back as the same float.
nlohmann::json FloatToJson(float v);

}  // namespace sg
