/*
 * Keeps a part's mesh, zone and obstacle in step with one flag, IsActive. Activating and
 * deactivating set the flag and let SetPartTree apply it, while a grown parent opens and closes
 * the zones of its children directly.
 */
#include "game/world/tree_part.h"

namespace silkgrove {
namespace {
void SetActive(const sg::Ref<sg::GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}
}  // namespace

void TreePart::Fields(sg::FieldVisitor& v) {
    v.Field("IsFlower", IsFlower);
    v.Field("_treeMesh", _treeMesh);
    v.Field("_blockingCollider", _blockingCollider);
    v.Field("_childrenParts", _childrenParts);
    v.Field("_triggerCollider", _triggerCollider);
}

void TreePart::Awake() {
    // Only reads the mesh: the zone and the obstacle stay as authored until SetPartTree runs.
    IsActive = _treeMesh && _treeMesh->activeSelf();
}

void TreePart::SetPartTree() {
    SetActive(_treeMesh, IsActive);
    SetActive(_triggerCollider, !IsActive);
    SetActive(_blockingCollider, !IsActive);
}

void TreePart::ActivateTreePart() {
    IsActive = true;
    SetPartTree();
}

void TreePart::DeactivateTreePart() {
    IsActive = false;
    SetPartTree();
}

void TreePart::ShowGrowthColliderZone(bool isFlowerTime) {
    for (const sg::Ref<TreePart>& child : _childrenParts) {
        if (!child) continue;
        // For children branch, flower, branch, only the first branch can get its zone before
        // flower time.
        if (child->IsFlower && !isFlowerTime) return;  // no later sibling is considered
        if (!child->IsActive) SetActive(child->_triggerCollider, true);
    }
}

void TreePart::HideGrowthColliderZone() {
    for (const sg::Ref<TreePart>& child : _childrenParts)
        if (child && !child->IsActive) SetActive(child->_triggerCollider, false);
}

}  // namespace silkgrove
