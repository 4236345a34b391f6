#include "foundation/kit/register_components.h"

#include "engine/core/registry.h"
#include "foundation/kit/vibro_manager.h"
#include "foundation/kit/win_coin.h"
#include "foundation/kit/win_coin_manager.h"

namespace Foundation {

void RegisterFoundationKitComponents() {
    sg::ComponentRegistry::Register<VibroManager>();
    sg::ComponentRegistry::Register<WinCoin>();
    sg::ComponentRegistry::Register<WinCoinFactory>();
    sg::ComponentRegistry::Register<WinCoinManager>();
}

}  // namespace Foundation
