#pragma once
// Transform types other than Transform itself (RectTransform, ...) replace an object's transform
// instead of being added next to it. A file can name such a type once it is registered here as
// well as with the component registry: RegisterContentTransform<RectTransform>().
#include <typeindex>

#include "engine/core/game_object.h"

namespace sg {

using TransformAdder = Transform* (*)(GameObject&);
void AddContentTransformType(std::type_index type, TransformAdder adder);
// The adder of a registered transform type, or nullptr.
TransformAdder FindContentTransformType(std::type_index type);

template <class T>
void RegisterContentTransform() {
    AddContentTransformType(typeid(T), [](GameObject& g) -> Transform* { return g.AddComponent<T>(); });
}

}  // namespace sg
