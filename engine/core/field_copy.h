#pragma once
// Copies the authored fields of one component onto another of the same type. References that
// point at objects of `remap` are pointed at their counterparts (so a copied tree refers to
// itself); other references are kept as they are.
#include <unordered_map>

namespace sg {

class Component;
class Object;

void CopyFields(Component& source, Component& target,
                const std::unordered_map<const Object*, Object*>& remap);

}  // namespace sg
