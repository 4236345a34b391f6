#pragma once
// Checks of authored values beyond their types. A component whose fields have limits (a speed
// that must not be negative, a scene name that must be in the build) implements ICheckedFields;
// after a file's values are applied to a prototype of it, loading and validation call
// CheckFields, and each failure becomes a problem at the field's place in the file. A component
// that needs another on its object (a scene button its Button) asks ObjectHas<T>() and fails
// with an empty field name, which places the problem at the component.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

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
    // Fails unless min <= value <= max.
    void Range(std::string_view field, float value, float min, float max);
    void Range(std::string_view field, int value, int min, int max);

    struct Failure {
        std::string field;
        std::string expected;
    };
    const std::vector<Failure>& Failures() const { return failures; }

private:
    const ProjectSettings& settings;
    const std::vector<const Component*>* objectComponents = nullptr;
    std::vector<Failure> failures;
};

class ICheckedFields {
public:
    virtual ~ICheckedFields() = default;
    // Called on a prototype that holds the file's values and is attached to no object.
    virtual void CheckFields(FieldChecks& checks) const = 0;
};

}  // namespace sg
