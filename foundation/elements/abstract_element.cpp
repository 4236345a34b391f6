/*
 * An element returns itself to its pool by handing itself to the injected catalogue, which does
 * the switching off; its authored type and count tell the catalogue what to build.
 */
#include "foundation/elements/abstract_element.h"

#include <stdexcept>

#include "engine/di/container.h"

namespace Foundation {

void AbstractElement::DoHide() {
    // Without injection there is no pool to go back to.
    if (!elementManager)
        throw std::logic_error(Path() + ": an element without its catalogue cannot be returned");
    elementManager->DoHide(this);
}

void AbstractElement::Fields(sg::FieldVisitor& v) {
    v.Field("typeElement", typeElement, ConfigElement::TypeElementNames());
    v.Field("count", count).Range(0, kMaxCount);
}

void AbstractElement::Inject(sg::Injector& in) {
    in.Require(elementManager);
}

}  // namespace Foundation
