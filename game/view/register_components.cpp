/*
 * Registers the view's component types with the engine's component registry in a single call; a
 * component added to this view needs both its include and its own Register line here.
 */
#include "game/view/register_components.h"

#include "engine/core/registry.h"
#include "game/view/bud_hint.h"
#include "game/view/growth_counter.h"
#include "game/view/level_camera.h"
#include "game/view/offscreen_markers.h"
#include "game/view/speaker_icon.h"
#include "game/view/zone_pulse.h"

namespace silkgrove {

void RegisterGameViewComponents() {
    sg::ComponentRegistry::Register<LevelCamera>();
    sg::ComponentRegistry::Register<OffscreenMarkers>();
    sg::ComponentRegistry::Register<GrowthCounter>();
    sg::ComponentRegistry::Register<ZonePulse>();
    sg::ComponentRegistry::Register<SpeakerIcon>();
    sg::ComponentRegistry::Register<BudHint>();
}

}  // namespace silkgrove
