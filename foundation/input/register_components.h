#pragma once

namespace Foundation {

// Registers the touch and swipe services and DvigPL with the component registry.
void RegisterFoundationInputComponents();

}  // namespace Foundation
