#pragma once
// Marks a scene object as a pooled element of the catalogue. The template of each type is placed
// under the catalogue's object in the scene; the catalogue makes `count` copies of it at start and
// calls OnShow at every hand-out and OnHide at every take-back.
#include "engine/core/object.h"
#include "foundation/core/abstract_behaviour.h"
#include "foundation/elements/config_element.h"
#include "foundation/elements/element_manager_interface.h"

namespace Foundation {

class AbstractElement : public AbstractBehaviour {
public:
    // Injected: the catalogue every copy goes back to.
    sg::Ref<IElementManager> elementManager;
    // Authored: the type under which the template and its copies are kept.
    ConfigElement::TypeElement typeElement = ConfigElement::TypeElement::not_;
    // Authored: how many copies are made at start, at most kMaxCount.
    int count = 10;
    // The most copies one template may ask for: a pool is made whole at start, so a count beyond
    // what a level uses is refused when the scene is read instead of exhausting memory.
    static constexpr int kMaxCount = 1000;

    // After the element has been placed and switched on.
    virtual void OnShow() {}
    // Before the element is switched off.
    virtual void OnHide() {}
    // A spare action; nothing calls it.
    virtual void Do1() {}

    // Returns the element to its pool.
    void DoHide();

    // True while the element lies in its type's free list (kept by the catalogue).
    bool IsFree() const { return isFree; }

    void Fields(sg::FieldVisitor& v) override;
    void Inject(sg::Injector& in) override;

private:
    friend class ElementManager;
    bool isFree = false;
};

}  // namespace Foundation
