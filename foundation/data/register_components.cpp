/*
 * Adds the progress service and the on-screen notice that reports its failed saves to the
 * component registry in one call.
 */
#include "foundation/data/register_components.h"

#include "engine/core/registry.h"
#include "foundation/data/data_main_manager.h"
#include "foundation/data/save_failure_notice.h"

namespace Foundation {

void RegisterFoundationDataComponents() {
    sg::ComponentRegistry::Register<DataMainManager>();
    sg::ComponentRegistry::Register<SaveFailureNotice>();
}

}  // namespace Foundation
