/*
 * Makes the pooling and colouring components known to the component registry in one call.
 * AbstractElement itself is not registered, only the concrete kinds derived from it, so a new kind
 * of element needs its own line here.
 */
#include "foundation/elements/register_components.h"

#include "engine/core/registry.h"
#include "foundation/elements/color_manager.h"
#include "foundation/elements/config_manager.h"
#include "foundation/elements/element_kinds.h"
#include "foundation/elements/element_manager.h"

namespace Foundation {

void RegisterFoundationElementsComponents() {
    sg::ComponentRegistry::Register<ElementManager>();
    sg::ComponentRegistry::Register<OneElement>();
    sg::ComponentRegistry::Register<MaterialElement>();
    sg::ComponentRegistry::Register<ElementPartic8>();
    sg::ComponentRegistry::Register<ConfigManager>();
    sg::ComponentRegistry::Register<ColorManager>();
    sg::ComponentRegistry::Register<AddColor>();
    sg::ComponentRegistry::Register<ColorRandom>();
}

}  // namespace Foundation
