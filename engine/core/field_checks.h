#pragma once
// Rules of authored values across fields or objects. Limits of a single value are declared with
// the field (`v.Field("speed", speed).Min(0)`); a component whose values must also agree with
// each other, with the project (a scene name that must be in the build) or with the other
// components of its object implements ICheckedFields. After a file's values are applied to a
// prototype of it, loading and validation call CheckFields, and each failure becomes a problem
// at the field's place in the file. A component that needs another on its object (a scene
// button its Button) asks ObjectHas<T>() and fails with an empty field name, which places the
// problem at the component.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/number_text.h"

namespace sg {

struct ProjectSettings;

class FieldChecks {
public:
    explicit FieldChecks(const ProjectSettings& settings) : settings(settings) {}
    const ProjectSettings& project() const { return settings; }

    // Field `field` holds a wrong value; `expected` says what it should hold.
    void Fail(std::string_view field, std::string expected) {
        failures.push_back({std::string(field), std::move(expected)});
    }
    // The prototypes of the components the file gives the same object (set by the checker).
    void SetObjectComponents(const std::vector<const Component*>* components) {
        objectComponents = components;
    }
    // The file gives the object a component of type T (true when the checker did not say).
    template <class T>
    bool ObjectHas() const {
        if (!objectComponents) return true;
        for (const Component* c : *objectComponents)
            if (dynamic_cast<const T*>(c)) return true;
        return false;
    }
    // The first prototype of type T among the object's components, or nullptr (also when the
    // checker did not say).
    template <class T>
    const T* ObjectComponent() const {
        if (!objectComponents) return nullptr;
        for (const Component* c : *objectComponents)
            if (const T* t = dynamic_cast<const T*>(c)) return t;
        return nullptr;
    }
    // Whether the reference field `ref` (a member of the checked prototype) points at the checked
    // component's own object or at an object below it (false when the checker did not say).
    template <class T>
    bool RefersToItselfOrBelow(const Ref<T>& ref) const {
        return referenceQuery && referenceQuery(queryContext, &ref);
    }
    using ReferenceQuery = bool (*)(const void* context, const void* ref);
    // Set by the checker.
    void SetReferenceQuery(ReferenceQuery query, const void* context) {
        referenceQuery = query;
        queryContext = context;
    }
    // Fails unless min <= value <= max (for bounds that depend on other values; fixed bounds
    // belong on the field).
    void Range(std::string_view field, float value, float min, float max) {
        if (!(value >= min && value <= max))
            Fail(field, "expected a value from " + Number(min) + " to " + Number(max) + ", not " +
                            Number(value) + " (out of range)");
    }
    void Range(std::string_view field, int value, int min, int max) {
        if (value < min || value > max)
            Fail(field, "expected a value from " + std::to_string(min) + " to " + std::to_string(max) +
                            ", not " + std::to_string(value) + " (out of range)");
    }

    struct Failure {
        std::string field;
        std::string expected;
    };
    const std::vector<Failure>& Failures() const { return failures; }

    // The shortest text that reads back as `v`.
    static std::string Number(double v) { return NumberText(v); }
    static std::string Number(float v) { return NumberText(v); }

private:
    const ProjectSettings& settings;
    const std::vector<const Component*>* objectComponents = nullptr;
    ReferenceQuery referenceQuery = nullptr;
    const void* queryContext = nullptr;
    std::vector<Failure> failures;
};

class ICheckedFields {
public:
    virtual ~ICheckedFields() = default;
    // Called on a prototype that holds the file's values and is attached to no object.
    virtual void CheckFields(FieldChecks& checks) const = 0;
};

}  // namespace sg
