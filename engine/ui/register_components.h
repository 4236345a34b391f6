#pragma once

namespace sg {

// Registers the components of engine/ui with the content registry. RectTransform is a transform:
// a loader adds it with GameObject::AddComponent<RectTransform>(), which replaces the transform.
void RegisterUiComponents();

}  // namespace sg
