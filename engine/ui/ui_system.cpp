/*
 * Keeps the lists of canvases and event systems that register themselves, and sorts the root
 * canvases for drawing on request. Both lists stay in order of arrival: the sort breaks ties by
 * it, and the front event system is the current one.
 */
#include "engine/ui/ui_system.h"

#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"

namespace sg {

namespace {
// Drawn later: overlays after camera canvases, then higher sorting order, then enabled later.
bool DrawsBefore(const Canvas* a, const Canvas* b) {
    // A canvas without a worldCamera counts as an overlay, whatever its render mode.
    const bool ao = a->renderMode == Canvas::RenderMode::ScreenSpaceOverlay || !a->worldCamera;
    const bool bo = b->renderMode == Canvas::RenderMode::ScreenSpaceOverlay || !b->worldCamera;
    if (ao != bo) return !ao;
    return a->sortingOrder < b->sortingOrder;
}
}  // namespace

void UiSystem::Add(Canvas* c) {
    // A negative systemIndex means the canvas is not listed, so a repeated Add keeps its place and
    // enableOrder.
    if (c->systemIndex >= 0) return;
    c->enableOrder = ++enableSequence;
    c->systemIndex = static_cast<int>(canvases.size());
    canvases.push_back(c);
}

void UiSystem::Remove(Canvas* c) {
    if (c->systemIndex < 0) return;
    canvases.erase(canvases.begin() + c->systemIndex);
    // Erasing shifts the later canvases down by one, so their stored indices must follow; Remove
    // relies on them to find its entry.
    for (std::size_t i = static_cast<std::size_t>(c->systemIndex); i < canvases.size(); ++i)
        canvases[i]->systemIndex = static_cast<int>(i);
    c->systemIndex = -1;
}

void UiSystem::Add(EventSystem* e) {
    for (EventSystem* x : eventSystems)
        if (x == e) return;
    eventSystems.push_back(e);
}

void UiSystem::Remove(EventSystem* e) {
    for (std::size_t i = 0; i < eventSystems.size(); ++i)
        if (eventSystems[i] == e) {
            eventSystems.erase(eventSystems.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

const std::vector<Canvas*>& UiSystem::RootCanvasesInDrawOrder() {
    drawOrder.clear();
    for (Canvas* c : canvases)
        if (c->isRootCanvas()) drawOrder.push_back(c);
    // Insertion sort: stable (enable order breaks ties) and free of allocations.
    for (std::size_t i = 1; i < drawOrder.size(); ++i) {
        Canvas* c = drawOrder[i];
        std::size_t j = i;
        // The strict comparison stops at an equal canvas, which keeps the earlier one in front.
        while (j > 0 && DrawsBefore(c, drawOrder[j - 1])) {
            drawOrder[j] = drawOrder[j - 1];
            --j;
        }
        drawOrder[j] = c;
    }
    return drawOrder;
}

void UiSystem::PollInput(Engine&) {
    // UpdateLayout must not add or remove canvases, as that would invalidate this loop.
    for (Canvas* c : canvases) c->UpdateLayout();
}

}  // namespace sg
