#pragma once
// Moves its object under NewParent when it is created, keeping the world transform
// (KeepTransform true) or the local one.
#include "engine/core/component.h"
#include "engine/core/field_checks.h"
#include "engine/core/transform.h"

namespace Foundation {

class ReparentOnAwake : public sg::Component, public sg::ICheckedFields {
public:
    static constexpr std::string_view kTypeName = "ReparentOnAwake";
    sg::Ref<sg::Transform> NewParent;
    bool KeepTransform = false;

    void Fields(sg::FieldVisitor& v) override {
        v.Field("NewParent", NewParent);
        v.Field("KeepTransform", KeepTransform);
    }
    // The new parent is neither its own object nor below it (no object can be its own ancestor).
    void CheckFields(sg::FieldChecks& checks) const override {
        if (checks.RefersToItselfOrBelow(NewParent))
            checks.Fail("NewParent",
                        "expected a new parent outside the object's own tree, not the object itself or "
                        "one below it");
    }
    void Awake() override { transform()->SetParent(NewParent.get(), KeepTransform); }
};

}  // namespace Foundation
