#pragma once
#include <memory>

#include "engine/core/component.h"
#include "engine/di/container.h"

namespace sg {

// Gives its object's subtree a container of its own, whose parent is the enclosing one (the one
// enclosing the object now: an object moved to another parent or scene falls back to its new
// surroundings, never to a container it has left).
class ObjectContext : public Component {
public:
    static constexpr std::string_view kTypeName = "ObjectContext";
    DiContainer& Container();
    void Fields(FieldVisitor&) override {}

private:
    std::unique_ptr<DiContainer> container;
};

}  // namespace sg
