/*
 * Enters both surface managers and their trackers in the component registry; the shared WaveField
 * base is abstract and gets no entry.
 */
#include "foundation/waves/register_components.h"

#include "engine/core/registry.h"
#include "foundation/waves/wave_trackers.h"

namespace Foundation {

void RegisterFoundationWavesComponents() {
    sg::ComponentRegistry::Register<SandManager>();
    sg::ComponentRegistry::Register<SeaManager>();
    sg::ComponentRegistry::Register<SandCenWave>();
    sg::ComponentRegistry::Register<SeaCenWave>();
}

}  // namespace Foundation
