/*
 * Generates the schema by running each component's own Fields list against a visitor that records
 * types instead of reading values. FieldsOf turns one registry entry into a closed object schema
 * with defaults, and ContentSchema stores these as definitions keyed by type name. Component
 * entries and template overrides both refer to those definitions, so a field is described once for
 * both uses. The scene, template and project schemas are then assembled around them, and the keys
 * of a file decide which one applies.
 */
#include "engine/content/content_schema.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/content/json_fields.h"
#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "engine/di/container.h"

namespace sg {

namespace {

using nlohmann::json;

// Keys beginning with "//" are comments in every object of a file.
const json kComments = {{"^//", json::object()}};

json Number(double v) {
    // Whole numbers are stored as integers so that a limit shows as 1 and not 1.0. Below 9e15 a
    // double still holds every integer exactly, and the cast cannot overflow.
    if (std::floor(v) == v && std::fabs(v) < 9e15) return json(static_cast<long long>(v));
    return json(v);
}

json Numbers(std::size_t minItems, std::size_t maxItems) {
    return {
        {"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", minItems}, {"maxItems", maxItems}};
}

// An object that refuses unlisted keys, so a misspelt name is flagged, while comment keys stay
// allowed.
json Closed(json properties) {
    return {{"type", "object"},
            {"properties", std::move(properties)},
            {"patternProperties", kComments},
            {"additionalProperties", false}};
}

// Puts `limits` on the schema of one value: number limits on every number of it (the components
// of a vector, the elements of a list), NotEmpty and NotZero on the value itself.
void ApplyLimits(json& s, const FieldLimits& limits, bool top) {
    // A value with several spellings gets the limits on each. Spellings they do not fit are left
    // as they are: a number range changes a colour's array form but not its "#RRGGBB" form.
    if (s.contains("anyOf")) {
        for (auto& alternative : s["anyOf"]) ApplyLimits(alternative, limits, top);
        return;
    }
    // A type given as a list, such as string or null for references, counts as no single type here
    // and takes no limits.
    const std::string type = s.contains("type") && s["type"].is_string() ? s["type"].get<std::string>() : "";
    if (type == "number" || type == "integer") {
        // An infinite bound means no limit, and JSON has no way to write infinity.
        if (std::isfinite(limits.min))
            s[limits.minExclusive ? "exclusiveMinimum" : "minimum"] = Number(limits.min);
        if (std::isfinite(limits.max)) s["maximum"] = Number(limits.max);
    } else if (type == "array") {
        // Keeps a larger minimum that is already set: a three-component vector stays at 3 instead
        // of dropping to 1.
        if (top && limits.notEmpty)
            s["minItems"] = std::max<std::size_t>(1, s.value("minItems", std::size_t{0}));
        // The inner schema matches an array whose elements are all 0, and "not" refuses it: [0, 0,
        // 0] fails, [0, 1, 0] passes.
        if (top && limits.notZero) s["not"] = {{"items", {{"const", 0}}}};
        // `top` is false from here on, so the elements take the number range but not the rules
        // about the whole value.
        if (s.contains("items")) ApplyLimits(s["items"], limits, false);
    } else if (type == "string") {
        if (top && limits.notEmpty) s["minLength"] = 1;
    }
}

// The schema of each field a Fields list visits.
class SchemaVisitor final : public FieldVisitor {
public:
    // The fields of an object (a component or a record).
    SchemaVisitor() = default;
    // One value (a list element): its schema goes to `value`.
    explicit SchemaVisitor(json* value) : single(value) {}

    // Filled by name when the visitor describes an object; with `single` set it stays empty.
    json properties = json::object();

    void Visit(std::string_view n, bool&) override { Put(n, {{"type", "boolean"}}); }
    void Visit(std::string_view n, int&) override {
        // The full range of int, matching what the reader accepts. A declared minimum or maximum
        // replaces these bounds.
        Put(n, {{"type", "integer"}, {"minimum", -2147483648LL}, {"maximum", 2147483647LL}});
    }
    void Visit(std::string_view n, float&) override { Put(n, {{"type", "number"}}); }
    void Visit(std::string_view n, std::string&) override { Put(n, {{"type", "string"}}); }
    void Visit(std::string_view n, Vector2&) override { Put(n, Numbers(2, 2)); }
    void Visit(std::string_view n, Vector3&) override { Put(n, Numbers(3, 3)); }
    void Visit(std::string_view n, Quaternion&) override {
        Put(n, {{"anyOf",
                 {Numbers(4, 4),
                  {{"type", "object"},
                   {"properties", {{"euler", Numbers(3, 3)}}},
                   {"required", {"euler"}},
                   {"patternProperties", kComments},
                   {"additionalProperties", false}}}},
                {"description", "a quaternion [x, y, z, w] or {\"euler\": [x, y, z]} in degrees"}});
    }
    void Visit(std::string_view n, Color&) override {
        Put(n, {{"anyOf",
                 {Numbers(3, 4), {{"type", "string"}, {"pattern", "^#([0-9A-Fa-f]{6}|[0-9A-Fa-f]{8})$"}}}},
                {"description", "[r, g, b], [r, g, b, a] or \"#RRGGBB\" / \"#RRGGBBAA\""}});
    }
    void Visit(std::string_view n, LayerMask&) override {
        Put(n, {{"anyOf", {{{"type", "array"}, {"items", {{"type", "string"}}}}, {{"type", "integer"}}}},
                {"description", "layer names of the project, or the integer bit set"}});
    }
    void Reference(std::string_view n, const RefField& ref) override {
        // The target type only appears in the description; the schema accepts any string here.
        const std::string target = ref.targetIsGameObject ? "GameObject" : TypeDisplayName(*ref.targetType);
        Put(n, {{"type", {"string", "null"}},
                {"description", "a reference to a " + target +
                                    ": \"Root/Child\", \"Root/Child#TypeName\", \"template:name\" or null"}});
    }
    void List(std::string_view n, const ListField& list) override {
        // The list's prototype visits one sample element, and the nested visitor writes that
        // element's schema here. An element that is itself a record or a list works the same way.
        json element = json::object();
        SchemaVisitor e(&element);
        list.prototype(e, n, list.context);
        Put(n, {{"type", "array"}, {"items", std::move(element)}});
    }
    void Enum(std::string_view n, int&, const std::vector<EnumName>& names) override {
        // Without names there is nothing to choose from, so any integer is accepted.
        if (names.empty()) {
            Put(n, {{"type", "integer"}});
            return;
        }
        json values = json::array();
        // The reader takes an enum by name or by value, so both are listed: names A = 0 and B = 1
        // give ["A", "B", 0, 1].
        for (const auto& e : names) values.push_back(e.name);
        for (const auto& e : names) values.push_back(e.value);
        Put(n, {{"enum", std::move(values)}});
    }
    void Record(std::string_view n, const RecordField& record) override {
        // The nested visitor collects the record's fields separately, so equal names inside and
        // outside the record do not collide.
        SchemaVisitor inner;
        record.fields(record.record, inner);
        Put(n, Closed(std::move(inner.properties)));
    }
    void Limits(std::string_view n, const FieldLimits& limits) override {
        // Limits belong to the field visited just before. The name check stops them from landing
        // on another field's schema.
        if (last && lastName == n) ApplyLimits(*last, limits, true);
    }

private:
    void Put(std::string_view n, json schema) {
        // A list element has a single slot whatever its name; a field of an object gets the slot
        // of its name. `last` points into that slot, so Limits must run before the schemas are
        // moved out.
        json& slot = single ? *single : properties[std::string(n)];
        slot = std::move(schema);
        last = &slot;
        lastName = n;
    }

    json* single = nullptr;
    json* last = nullptr;
    std::string lastName;
};

json FieldsOf(const ComponentRegistry::Entry& entry) {
    std::unique_ptr<Component> proto = entry.create();
    SchemaVisitor v;
    proto->Fields(v);
    json defaults = json::object();
    // Defaults come from a second new component, so nothing the first visit did to its instance
    // can show up in them.
    std::unique_ptr<Component> fresh = entry.create();
    // With no namer and no project, references are written as null and layer masks as integers.
    JsonFieldWriter writer(defaults, nullptr, nullptr);
    fresh->Fields(writer);
    for (auto it = v.properties.begin(); it != v.properties.end(); ++it)
        if (defaults.contains(it.key())) (*it)["default"] = defaults[it.key()];
    return Closed(std::move(v.properties));
}

}  // namespace

json ContentSchema() {
    std::vector<const ComponentRegistry::Entry*> entries;
    for (const auto& e : ComponentRegistry::All()) entries.push_back(&e);
    // Sorting by name makes the output independent of the order of registration.
    std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->name < b->name; });

    json fields = json::object();
    json names = json::array();
    json byType = json::array();
    // Starts with the comment pattern because this object holds the override patterns and does not
    // go through Closed.
    json overrides = kComments;
    for (const auto* e : entries) {
        fields[e->name] = FieldsOf(*e);
        names.push_back(e->name);
        const std::string ref = "#/definitions/fields/" + e->name;
        // One if/then pair per type ties "fields" to the definition of the type named beside it.
        // The condition also requires "type": without that, an entry lacking it would satisfy
        // every condition and be checked against all types at once.
        byType.push_back({{"if", {{"properties", {{"type", {{"const", e->name}}}}}, {"required", {"type"}}}},
                          {"then", {{"properties", {{"fields", {{"$ref", ref}}}}}}}});
        // Matches an optional path, the type name and an optional index: "#Door", "Arm/Hand#Door"
        // and "Arm/Hand#Door[1]" all lead to the fields of Door.
        overrides["^[^#]*#" + e->name + "(\\[[0-9]+\\])?$"] = {{"$ref", ref}};
    }

    // "fields" is left open here because the allOf rules below check its contents by type.
    json component = Closed({{"type", {{"enum", names}, {"description", "a registered component type"}}},
                             {"enabled", {{"type", "boolean"}, {"default", true}}},
                             {"fields", {{"type", "object"}}}});
    component["required"] = {"type"};
    component["allOf"] = std::move(byType);

    // Objects nest by referring to their own definition. A name may not contain '/' or '#', which
    // separate the parts of override keys and references.
    json object = Closed({
        {"name", {{"type", "string"}, {"minLength", 1}, {"pattern", "^[^/#]*$"}}},
        {"tag", {{"type", "string"}, {"default", "Untagged"}}},
        {"layer",
         {{"anyOf", {{{"type", "string"}}, {{"type", "integer"}, {"minimum", 0}, {"maximum", 31}}}},
          {"default", "Default"}}},
        {"active", {{"type", "boolean"}, {"default", true}}},
        {"keepAcrossScenes", {{"type", "boolean"}, {"default", false}}},
        {"components", {{"type", "array"}, {"items", {{"$ref", "#/definitions/component"}}}}},
        {"children", {{"type", "array"}, {"items", {{"$ref", "#/definitions/object"}}}}},
        {"template", {{"type", "string"}, {"description", "the name of a file templates/<name>.json"}}},
        {"overrides",
         {{"type", "object"},
          {"description", "\"Child/Path#TypeName\" (\"#TypeName\" for the root): fields of that component"},
          {"patternProperties", std::move(overrides)},
          {"additionalProperties", false}}},
    });
    // Either key is enough, and both may be present.
    object["anyOf"] = {{{"required", {"name"}}}, {{"required", {"template"}}}};

    // Closed objects refuse unlisted keys, so the file's own "$schema" has to be listed in each
    // kind of file.
    const json schemaKey = {{"type", "string"}};
    json sceneFile =
        Closed({{"$schema", schemaKey},
                {"objects", {{"type", "array"}, {"items", {{"$ref", "#/definitions/object"}}}}}});
    sceneFile["required"] = {"objects"};
    json templateFile = Closed({{"$schema", schemaKey}, {"object", {{"$ref", "#/definitions/object"}}}});
    templateFile["required"] = {"object"};

    // The keys are names chosen by the project, so they are not listed; each must map to an
    // integer from 0 to 31. Comment keys match the pattern and escape that rule.
    json layers = {{"type", "object"},
                   {"patternProperties", kComments},
                   {"additionalProperties", {{"type", "integer"}, {"minimum", 0}, {"maximum", 31}}}};
    json pair = {{"type", "array"}, {"items", {{"type", "string"}}}, {"minItems", 2}, {"maxItems", 2}};
    json resolution = Numbers(2, 2);
    resolution["items"]["minimum"] = 1;
    resolution["items"]["maximum"] = 1000000;
    json projectFile = Closed({
        {"$schema", schemaKey},
        {"fixedTimestep", {{"type", "number"}, {"minimum", 0.0001}, {"maximum", 1}, {"default", 0.02}}},
        {"referenceResolution", resolution},
        {"layers", layers},
        {"collisionMatrix", Closed({{"ignore", {{"type", "array"}, {"items", pair}}}})},
        {"tags", {{"type", "array"}, {"items", {{"type", "string"}, {"minLength", 1}}}}},
        {"scenes", {{"type", "array"}, {"items", {{"type", "string"}, {"minLength", 1}}}, {"minItems", 1}}},
        {"gameSettings", {{"type", "object"}}},
    });
    projectFile["required"] = {"scenes"};

    // The file kind is chosen by key: "objects" means a scene, "object" a template, anything else
    // a project. Errors then come from one schema instead of three alternatives; an empty object,
    // for example, is reported as a project without "scenes".
    return {
        {"$schema", "http://json-schema.org/draft-07/schema#"},
        {"title", "silkgrove content: scene, template and project files"},
        {"description",
         "Written by silkgrove --write-schema from the component registry; see content/README.md."},
        {"if", {{"required", {"objects"}}}},
        {"then", {{"$ref", "#/definitions/sceneFile"}}},
        {"else",
         {{"if", {{"required", {"object"}}}},
          {"then", {{"$ref", "#/definitions/templateFile"}}},
          {"else", {{"$ref", "#/definitions/projectFile"}}}}},
        {"definitions",
         {{"sceneFile", std::move(sceneFile)},
          {"templateFile", std::move(templateFile)},
          {"projectFile", std::move(projectFile)},
          {"object", std::move(object)},
          {"component", std::move(component)},
          {"fields", std::move(fields)}}},
    };
}

}  // namespace sg
