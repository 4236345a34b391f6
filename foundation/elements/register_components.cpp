/*
 * Binds component classes to the string names under which the engine's registry knows them, each
 * name spelled exactly like its class. Nothing here registers itself at static initialisation, so
 * the function has to be called before any of these components is looked up by name.
 */
#include "foundation/elements/register_components.h"

#include "engine/core/registry.h"
#include "foundation/elements/color_manager.h"
#include "foundation/elements/config_manager.h"
#include "foundation/elements/element_kinds.h"
#include "foundation/elements/element_manager.h"

namespace Foundation {

void RegisterFoundationElementsComponents() {
    sg::ComponentRegistry::Register<ElementManager>("ElementManager");
    sg::ComponentRegistry::Register<OneElement>("OneElement");
    sg::ComponentRegistry::Register<MaterialElement>("MaterialElement");
    sg::ComponentRegistry::Register<ElementPartic8>("ElementPartic8");
    sg::ComponentRegistry::Register<ConfigManager>("ConfigManager");
    sg::ComponentRegistry::Register<ColorManager>("ColorManager");
    sg::ComponentRegistry::Register<AddColor>("AddColor");
    sg::ComponentRegistry::Register<ColorRandom>("ColorRandom");
}

}  // namespace Foundation
