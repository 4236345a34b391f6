#pragma once
// The element catalogue: hands out pooled elements by type and takes them back.
#include "engine/core/math.h"
#include "foundation/elements/config_element.h"

namespace Foundation {

class AbstractElement;

class IElementManager {
public:
    virtual ~IElementManager() = default;
    // A free element of the type, switched on at world position `posMir` (a new copy of the
    // type's template when none is free). A type without a template is an error.
    virtual AbstractElement* Get_element(ConfigElement::TypeElement typeElement, sg::Vector3 posMir) = 0;
    // Takes the element back into its type's free list, switched off under the catalogue. An
    // element that is already free is left alone, with a warning in the log.
    virtual void DoHide(AbstractElement* element) = 0;
};

}  // namespace Foundation
