#pragma once

namespace silkgrove {

// Registers the spider's components and the web components with the component registry.
void RegisterGameSpiderComponents();

}  // namespace silkgrove
