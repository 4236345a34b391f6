#pragma once

namespace Foundation {

// Registers the element catalogue, the kinds of element and the colour components.
void RegisterFoundationElementsComponents();

}  // namespace Foundation
