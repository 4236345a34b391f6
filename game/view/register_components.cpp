#include "game/view/register_components.h"

#include "engine/core/registry.h"
#include "game/view/growth_counter.h"
#include "game/view/level_camera.h"
#include "game/view/offscreen_markers.h"
#include "game/view/speaker_icon.h"
#include "game/view/zone_pulse.h"

namespace silkgrove {

void RegisterGameViewComponents() {
    sg::ComponentRegistry::Register<LevelCamera>("LevelCamera");
    sg::ComponentRegistry::Register<OffscreenMarkers>("OffscreenMarkers");
    sg::ComponentRegistry::Register<GrowthCounter>("GrowthCounter");
    sg::ComponentRegistry::Register<ZonePulse>("ZonePulse");
    sg::ComponentRegistry::Register<SpeakerIcon>("SpeakerIcon");
}

}  // namespace silkgrove
