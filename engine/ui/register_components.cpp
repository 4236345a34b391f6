/*
 * Registers the UI component types one by one. A derived type needs its own line, as RichLabel has
 * beside its base Text; Graphic, the base of Text, is not in the list.
 */
#include "engine/ui/register_components.h"

#include "engine/core/registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_label.h"
#include "engine/ui/text.h"

namespace sg {

void RegisterUiComponents() {
    ComponentRegistry::Register<RectTransform>();
    ComponentRegistry::Register<Canvas>();
    ComponentRegistry::Register<CanvasGroup>();
    ComponentRegistry::Register<Image>();
    ComponentRegistry::Register<Text>();
    ComponentRegistry::Register<RichLabel>();
    ComponentRegistry::Register<Button>();
    ComponentRegistry::Register<EventSystem>();
}

}  // namespace sg
