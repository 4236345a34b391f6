/*
 * Keeps the component types in one list, searched linearly by name or by type. Add checks a
 * newcomer against the entries so that names and types stay one to one, which lets either Find
 * stop at its first match.
 */
#include "engine/core/registry.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/core/engine.h"

namespace sg {

namespace {
std::string Readable(std::type_index type) {
    int status = 0;
    // The demangler returns a malloc'ed buffer, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    std::string s = status == 0 && name ? name.get() : type.name();
    for (std::size_t p = s.find("sg::"); p != std::string::npos; p = s.find("sg::")) s.erase(p, 4);
    return s;
}
}  // namespace

std::vector<ComponentRegistry::Entry>& ComponentRegistry::Entries() {
    static std::vector<Entry> entries;
    return entries;
}

void ComponentRegistry::Add(std::string name, std::type_index type, std::unique_ptr<Component> (*create)(),
                            const ComponentType& componentType) {
    for (auto& e : Entries()) {
        // The exact pair is tested first; otherwise registering a type again would throw as a
        // taken name.
        if (e.type == type && e.name == name) return;
        if (e.name == name)
            throw EngineError("component type name \"" + name + "\" is taken by " + Readable(e.type) + "; " +
                              Readable(type) + " needs a name of its own");
        if (e.type == type)
            throw EngineError(Readable(type) + " is registered as \"" + e.name +
                              "\"; expected no second name (\"" + name + "\")");
    }
    Entries().push_back({std::move(name), type, create, &componentType});
}

// Returns null for an unknown name. The pointer leads into the vector, so a later Add that
// reallocates leaves it dangling.
const ComponentRegistry::Entry* ComponentRegistry::Find(std::string_view name) {
    for (auto& e : Entries())
        if (e.name == name) return &e;
    return nullptr;
}

const ComponentRegistry::Entry* ComponentRegistry::Find(std::type_index type) {
    for (auto& e : Entries())
        if (e.type == type) return &e;
    return nullptr;
}

}  // namespace sg
