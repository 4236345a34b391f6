/*
 * Multiplies the factors of the active handles into the engine's time scale, recalculating
 * whenever one begins or ends. TimeScaleDebug is one client, beginning its handle when enabled and
 * ending it when disabled.
 */
#include "foundation/core/time_scale_manager.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/number_text.h"

namespace Foundation {

void TimeScaleManager::Awake() {
    engine().SetTimeScale(1.0f);
}

void TimeScaleManager::BeginTimeScale(TimeScaleHandle* handle, float scale) {
    static_cast<ITimeScaleHandleInternal*>(handle)->Init(scale);
    // The list keeps a bare pointer, so the handle must outlive its request and be ended before it
    // is begun again.
    handles.push_back(handle);
    Recompute();
}

void TimeScaleManager::EndTimeScale(TimeScaleHandle* handle) {
    auto it = std::find(handles.begin(), handles.end(), handle);
    if (it != handles.end()) handles.erase(it);
    // Reset sets the factor to 0, so the handle must leave the list before Recompute multiplies.
    static_cast<ITimeScaleHandleInternal*>(handle)->Reset();
    Recompute();
}

void TimeScaleManager::Recompute() {
    // Built afresh from 1: two factors of 0.5 give 0.25, ending one gives 0.5, and even a factor
    // of 0 can be undone.
    float product = 1.0f;
    for (TimeScaleHandle* h : handles) product *= h->Scale();
    engine().SetTimeScale(product);
}

void TimeScaleDebug::OnEnable() {
    if (!timeScaleHandle) timeScaleHandle = std::make_unique<TimeScaleHandle>();
    if (timeScaleManager) timeScaleManager->BeginTimeScale(timeScaleHandle.get(), scale);
}

void TimeScaleDebug::OnDisable() {
    if (timeScaleManager && timeScaleHandle) timeScaleManager->EndTimeScale(timeScaleHandle.get());
}

std::string FormatTimeScale(float timeScale) {
    return "TimeScale: " + sg::NumberText(timeScale);
}

}  // namespace Foundation
