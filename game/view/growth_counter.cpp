/*
 * Turns the tree manager's part lists into a caption and a bounce. Start takes the baseline
 * counts, and Update then compares the current count with the last one shown, so it needs no
 * growth event.
 */
#include "game/view/growth_counter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace silkgrove {

void GrowthCounter::Fields(sg::FieldVisitor& v) {
    v.Field("label", label);
    v.Field("bounceScale", bounceScale).Positive();
    v.Field("bounceSeconds", bounceSeconds).Min(0);
}

std::string GrowthCounter::Caption(int grown, int toGrow) {
    return std::to_string(grown) + " / " + std::to_string(toGrow);
}

void GrowthCounter::Start() {
    if (treeManager) {
        initial = static_cast<int>(treeManager->_currentTreeParts.size());
        total = static_cast<int>(treeManager->_treeParts.size());
    }
    // Nothing to grow (or no tree): the counter stays out of sight.
    const bool show = total > initial;
    sg::Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i) t->GetChild(i)->gameObject()->SetActive(show);
    // The label may sit outside this object's children, so it is hidden separately.
    if (label && !show) label->gameObject()->SetActive(false);
    // shownGrown is still -1 here, so the first caption is written without a bounce.
    Refresh();
}

void GrowthCounter::Refresh() {
    const int now = treeManager ? static_cast<int>(treeManager->_currentTreeParts.size()) - initial : 0;
    if (now == shownGrown) return;
    if (shownGrown >= 0 && now > shownGrown) bounceLeft = bounceSeconds;
    shownGrown = now;
    if (label) label->SetText(Caption(now, total - initial));
}

void GrowthCounter::Update() {
    Refresh();
    float s = 1.0f;
    // With bounceSeconds 0 this branch is not entered, so the division below never sees a zero.
    if (bounceLeft > 0.0f) {
        bounceLeft = std::max(0.0f, bounceLeft - engine().time().unscaledDeltaTime);
        // A quick rise and a settle with one small overshoot.
        const float u = 1.0f - bounceLeft / bounceSeconds;
        // With bounceScale 1.35, u = 0.5 gives 1 + 0.35 * 1 * 0.75 = 1.2625.
        s = 1.0f + (bounceScale - 1.0f) * std::sin(u * sg::Mathf::PI) * (1.0f - 0.5f * u);
    }
    transform()->SetLocalScale({s, s, 1});
}

}  // namespace silkgrove
