#pragma once
// The element catalogue service (IElementManager). At creation it takes every active element
// under its object as the template of its type, makes `count` copies of each through the
// container (switched off, under its object), and switches the templates off. Hand-outs take
// the last returned copy of the type (a new copy when none is free); take-backs put it back.
#include <map>
#include <vector>

#include "engine/core/object.h"
#include "engine/di/container.h"
#include "foundation/core/abstract_service.h"
#include "foundation/elements/abstract_element.h"
#include "foundation/elements/element_manager_interface.h"

namespace Foundation {

class ElementManager : public AbstractService<IElementManager>, public IElementManager {
public:
    static constexpr std::string_view kTypeName = "ElementManager";
    // Injected: the container copies are made through, so that they are injected.
    sg::DiContainer* diContainer = nullptr;
    // The template of each type.
    std::map<ConfigElement::TypeElement, sg::Ref<AbstractElement>> Dictionary_Base;
    // The free copies of each type, used as a stack.
    std::map<ConfigElement::TypeElement, std::vector<sg::Ref<AbstractElement>>> Dictionary_Element;

    AbstractElement* Get_element(ConfigElement::TypeElement typeElement, sg::Vector3 posMir) override;
    void DoHide(AbstractElement* element) override;

    void Fields(sg::FieldVisitor&) override {}
    void Inject(sg::Injector& in) override;
    void Awake() override;

private:
    // A copy of the template, injected, under this object, at the template's position; still on.
    AbstractElement* MakeCopy(const AbstractElement& templateElement);
};

}  // namespace Foundation
