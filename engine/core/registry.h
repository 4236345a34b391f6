#pragma once
// The component registry: every component type that scenes, templates or copies may hold is
// registered once, by name, with a factory. Each folder registers its types in one function
// (RegisterCoreComponents, ...), called by the executables and tests that load content.
//
// A component class says its name once, as a constant beside its fields, and registers with it:
//
//   class Fly : public AbstractBehaviour {
//   public:
//       static constexpr std::string_view kTypeName = "Fly";
//   ...
//   sg::ComponentRegistry::Register<Fly>();
//
// A second type under a name already taken (or one type under two names) is an EngineError
// naming both.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/component_type.h"
#include "engine/core/register_components.h"  // the folder's register function, for its callers

namespace sg {

class Component;

class ComponentRegistry {
public:
    struct Entry {
        std::string name;
        std::type_index type;
        std::unique_ptr<Component> (*create)();
        // Per-type facts the frame and the calls by name read (hooks, named methods, routines).
        const ComponentType* componentType = nullptr;
    };

    // Registers T under its T::kTypeName; registering the same type again is harmless.
    template <class T>
    static void Register() {
        Register<T>(std::string(T::kTypeName));
    }
    // Registers T under `name` (for classes without kTypeName, such as test fixtures).
    template <class T>
    static void Register(std::string name) {
        Add(
            std::move(name), typeid(T), []() -> std::unique_ptr<Component> { return std::make_unique<T>(); },
            ComponentType::Of<T>());
    }
    static const Entry* Find(std::string_view name);
    static const Entry* Find(std::type_index type);
    static const std::vector<Entry>& All() { return Entries(); }

private:
    static void Add(std::string name, std::type_index type, std::unique_ptr<Component> (*create)(),
                    const ComponentType& componentType);
    static std::vector<Entry>& Entries();
};

}  // namespace sg
