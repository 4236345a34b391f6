/*
 * Keeps a pool of ready-made copies for each element type. Awake builds the pools from the
 * templates, so it has to run after Inject has supplied the container and before the first
 * hand-out. Get_element and DoHide then move copies between use and the free list, with isFree
 * recording which side a copy is on. A pool grows when it runs dry: with count 2, a third
 * simultaneous hand-out makes a third copy, which joins the free list when it is returned.
 */
#include "foundation/elements/element_manager.h"

#include <new>
#include <stdexcept>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace Foundation {

void ElementManager::Inject(sg::Injector& in) {
    // The container the catalogue's own object is injected from: copies made through it are
    // injected from the same place as the templates.
    diContainer = &const_cast<sg::DiContainer&>(in.Container());
}

void ElementManager::Awake() {
    // The templates are gathered before any copy is made, because copies are placed under this
    // same object and carry the same component.
    std::vector<AbstractElement*> templates;
    gameObject()->GetComponentsInChildren<AbstractElement>(templates);
    for (AbstractElement* templateElement : templates) {
        const ConfigElement::TypeElement type = templateElement->typeElement;
        if (Dictionary_Base.count(type))
            throw std::runtime_error(Path() + ": two element templates have the type " +
                                     ConfigElement::NameOf(type) + " (" + Dictionary_Base[type]->Path() +
                                     " and " + templateElement->Path() + ")");
        std::vector<sg::Ref<AbstractElement>> freeList;
        // A negative count is taken as 0, since converting it to an unsigned size would ask for an
        // enormous reserve.
        freeList.reserve(static_cast<std::size_t>(templateElement->count > 0 ? templateElement->count : 0));
        try {
            for (int i = 0; i < templateElement->count; ++i) {
                AbstractElement* copy = MakeCopy(*templateElement);
                copy->isFree = true;
                freeList.emplace_back(copy);
                copy->gameObject()->SetActive(false);
            }
        } catch (const std::bad_alloc&) {
            // Said as what it is, with the template, rather than as a bare allocation failure.
            throw std::runtime_error(Path() + ": the pool of " + templateElement->Path() + " (count " +
                                     std::to_string(templateElement->count) + ") does not fit in memory");
        }
        Dictionary_Element[type] = std::move(freeList);
        Dictionary_Base[type] = sg::Ref<AbstractElement>(templateElement);
        templateElement->gameObject()->SetActive(false);
    }
}

AbstractElement* ElementManager::MakeCopy(const AbstractElement& templateElement) {
    if (!diContainer) throw std::logic_error(Path() + ": the element catalogue was not injected");
    const sg::GameObject* source = templateElement.gameObject();
    sg::GameObject* copy = diContainer->Instantiate(*source, transform());
    // The copy starts from the template's position, but the template's own rotation is dropped.
    copy->transform()->SetPosition(source->transform()->position());
    copy->transform()->SetRotation(sg::Quaternion::identity());
    AbstractElement* element = copy->GetComponent<AbstractElement>();
    if (!element) throw std::logic_error(copy->Path() + ": the copy of an element template has no element");
    return element;
}

AbstractElement* ElementManager::Get_element(ConfigElement::TypeElement typeElement, sg::Vector3 posMir) {
    auto list = Dictionary_Element.find(typeElement);
    if (list == Dictionary_Element.end())
        throw std::out_of_range(Path() + ": no element template has the type " +
                                ConfigElement::NameOf(typeElement));
    AbstractElement* element = nullptr;
    // The last one returned goes out first: after A and then B come back, B is handed out next.
    while (!list->second.empty() && !element) {
        element = list->second.back().get();  // a copy destroyed by its scene is skipped
        list->second.pop_back();
    }
    if (!element) element = MakeCopy(*Dictionary_Base.at(typeElement));
    element->isFree = false;
    // The position is set before switching on, so the element never becomes active at its previous
    // place; OnShow comes last and can rely on both.
    element->transform()->SetPosition(posMir);
    element->gameObject()->SetActive(true);
    element->OnShow();
    return element;
}

void ElementManager::DoHide(AbstractElement* element) {
    if (!element) return;
    if (element->isFree) {
        // Taken back twice, it would later be handed out twice.
        sg::Log::Warning(element->Path() + ": an element that is already free was returned again; ignored");
        return;
    }
    element->OnHide();
    // A user may have moved the element under another parent, so it is brought back under the
    // catalogue.
    element->transform()->SetParent(transform());
    element->gameObject()->SetActive(false);
    element->isFree = true;
    // The list is chosen by the element's present typeElement, so that field must not change while
    // the element is out.
    Dictionary_Element[element->typeElement].emplace_back(element);
}

}  // namespace Foundation
