#pragma once
// The bud an ungrown part shows where it will grow (on the part's obstacle, so it goes when the
// part grows). Its look, a child object, is shown only while the part it grows from has grown:
// a bud does not hang in the air off a bough that is not there yet.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace silkgrove {

class TreePart;

class BudHint : public sg::Component {
public:
    static constexpr std::string_view kTypeName = "BudHint";
    // The part this one grows from; without it the look is always shown.
    sg::Ref<TreePart> parent;
    // The bud's look.
    sg::Ref<sg::GameObject> look;

    void Fields(sg::FieldVisitor& v) override;
    void OnEnable() override;
    void Update() override;

private:
    void Apply();
};

}  // namespace silkgrove
