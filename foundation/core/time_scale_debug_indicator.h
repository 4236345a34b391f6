#pragma once
// Shows the engine's current time scale on the rich label of its own object, as
// "TimeScale: {0}". It runs on the engine's own frame callback, so it also updates while the
// play layer is paused.
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/ui/rich_label.h"
#include "foundation/core/time_scale_manager.h"

namespace Foundation {

class TimeScaleDebugIndicator : public sg::Component {
public:
    static constexpr std::string_view kTypeName = "TimeScaleDebugIndicator";
    void Awake() override { text = gameObject()->GetComponent<sg::RichLabel>(); }
    void Update() override {
        const float scale = engine().timeScale();
        // The text is the same while the scale is: it is formatted again only when it changed.
        if (!text || (shown && scale == shownScale)) return;
        text->SetText(FormatTimeScale(scale));
        shown = true;
        shownScale = scale;
    }

private:
    sg::Ref<sg::RichLabel> text;
    bool shown = false;
    float shownScale = 0;
};

}  // namespace Foundation
