/*
 * Keeps one program-wide table from a transform type to the function that adds it to a game
 * object.
 */
#include "engine/content/transform_types.h"

#include <unordered_map>

namespace sg {
namespace {
// Created on first call, so registration during static initialisation finds it ready.
std::unordered_map<std::type_index, TransformAdder>& Adders() {
    static std::unordered_map<std::type_index, TransformAdder> adders;
    return adders;
}
}  // namespace

void AddContentTransformType(std::type_index type, TransformAdder adder) {
    Adders()[type] = adder;
}

TransformAdder FindContentTransformType(std::type_index type) {
    auto it = Adders().find(type);
    return it == Adders().end() ? nullptr : it->second;
}

}  // namespace sg
