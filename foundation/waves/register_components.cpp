/*
 * Enters four wave components in the engine's registry; the strings are separate from the class
 * names, so renaming a class does not change its registered name.
 */
#include "foundation/waves/register_components.h"

#include "engine/core/registry.h"
#include "foundation/waves/wave_trackers.h"

namespace Foundation {

void RegisterFoundationWavesComponents() {
    sg::ComponentRegistry::Register<SandManager>("SandManager");
    sg::ComponentRegistry::Register<SeaManager>("SeaManager");
    sg::ComponentRegistry::Register<SandCenWave>("SandCenWave");
    sg::ComponentRegistry::Register<SeaCenWave>("SeaCenWave");
}

}  // namespace Foundation
