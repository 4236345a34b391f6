#pragma once
// Moves its object under NewParent when it is created, keeping the world transform
// (KeepTransform true) or the local one.
#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace Foundation {

class ReparentOnAwake : public sg::Component {
public:
    sg::Ref<sg::Transform> NewParent;
    bool KeepTransform = false;

    void Fields(sg::FieldVisitor& v) override {
        v.Field("NewParent", NewParent);
        v.Field("KeepTransform", KeepTransform);
    }
    void Awake() override { transform()->SetParent(NewParent.get(), KeepTransform); }
};

}  // namespace Foundation
