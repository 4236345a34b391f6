/*
 * Keeps the tree's progress, which is read from the parts' meshes rather than from a counter.
 * Awake collects all parts and those already grown; showing and hiding zones walks the grown
 * parts, each of which handles its own children. AddTreePart moves a part into the grown list,
 * tells the observers and ends in the win check.
 */
#include "game/world/tree_manager.h"

#include <cstdio>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/flow/game_manager.h"
#include "game/world/spider_base.h"
#include "game/flow/level_log.h"

namespace silkgrove {
namespace {
// Looks at the mesh's own switch, not at IsActive. A part without a mesh never counts as grown, so
// it holds back the win.
bool Grown(const TreePart& part) {
    return part._treeMesh && part._treeMesh->activeSelf();
}
}  // namespace

void TreeManager::Inject(sg::Injector& in) {
    in.Require(_gameManager);
}

void TreeManager::Awake() {
    std::vector<TreePart*> parts;
    scene()->FindObjectsOfType<TreePart>(parts);
    _treeParts.assign(parts.begin(), parts.end());
    _spiderBase.Reset(scene()->FindObjectOfType<SpiderBase>());
    _currentTreeParts.clear();
    _currentTreeParts.reserve(_treeParts.size());
    for (TreePart* part : parts)
        if (Grown(*part)) _currentTreeParts.emplace_back(part);
}

// Flower time is settled before the walk because each part needs it to decide how far along its
// children to go.
void TreeManager::ShowPossibleTriggerZone() {
    bool branchLeft = false;
    for (const sg::Ref<TreePart>& part : _treeParts)
        if (part && !Grown(*part) && !part->IsFlower) branchLeft = true;
    if (!branchLeft) isFlowerTime = true;
    for (const sg::Ref<TreePart>& part : _currentTreeParts)
        if (part && !part->_childrenParts.empty()) part->ShowGrowthColliderZone(isFlowerTime);
    if (_spiderBase) _spiderBase->ShowColliderZone();
}

void TreeManager::HidePossibleTriggerZone() {
    for (const sg::Ref<TreePart>& part : _currentTreeParts)
        if (part && !part->_childrenParts.empty()) part->HideGrowthColliderZone();
    if (_spiderBase) _spiderBase->HideColliderZone();
}

// SetPartTree has to come before GrownCount, which counts the meshes that are on: with 2 of 5
// parts grown, the observers hear 3 of 5, this part included. A null part is ignored.
void TreeManager::AddTreePart(TreePart* treePart) {
    if (!treePart) return;
    _currentTreeParts.emplace_back(treePart);
    treePart->IsActive = true;
    treePart->SetPartTree();
    const int grown = GrownCount();
    LogLine(treePart->IsFlower ? "Flower grown: " : "Tree part grown: ", treePart->gameObject()->name, " (",
            Num(grown), " of ", Num(static_cast<long long>(_treeParts.size())), ")");
    for (IOnPartGrown* o : onPartGrown.Enumerate()) o->Do(*treePart, grown, PartCount());
    CheckWin();
}

int TreeManager::GrownCount() const {
    int grown = 0;
    for (const sg::Ref<TreePart>& part : _treeParts)
        if (part && Grown(*part)) ++grown;
    return grown;
}

void TreeManager::CheckWin() {
    for (const sg::Ref<TreePart>& part : _treeParts)
        if (part && !Grown(*part)) return;
    _gameManager->Win();
}

}  // namespace silkgrove
