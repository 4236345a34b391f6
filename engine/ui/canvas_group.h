#pragma once
// Fades and switches a UI subtree as a whole. Groups nest: an element's effective alpha is the
// product of the enabled groups on it and its ancestors, and it is interactable (and blocks
// raycasts) only if every one of them says so; a group with ignoreParentGroups ends the chain.
#include "engine/core/component.h"

namespace sg {

class GameObject;

class CanvasGroup : public Component {
public:
    static constexpr std::string_view kTypeName = "CanvasGroup";
    // 0 transparent .. 1 opaque.
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    static float EffectiveAlpha(const GameObject& object);
    static bool EffectiveInteractable(const GameObject& object);
    static bool EffectiveBlocksRaycasts(const GameObject& object);

    void Fields(FieldVisitor& v) override;
};

}  // namespace sg
