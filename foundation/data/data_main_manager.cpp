#include "foundation/data/data_main_manager.h"

#include <stdexcept>

#include "engine/core/registry.h"

namespace Foundation {

DataMainStore& DataMainManager::Store() {
    if (!store) {
        if (!storage)
            throw std::logic_error(Path() + ": DataMainManager used before its storage was injected");
        store = std::make_unique<DataMainStore>(*storage, settings ? *settings : DataMainSettings{});
    }
    return *store;
}

void RegisterFoundationDataComponents() {
    sg::ComponentRegistry::Register<DataMainManager>("DataMainManager");
}

}  // namespace Foundation
