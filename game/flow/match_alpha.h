#pragma once
// Keeps the Graphic on its object as opaque as an authored source graphic, times its own authored
// alpha: a title on the loading cover fades in and out with the cover.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"

namespace silkgrove {

class MatchAlpha : public sg::Component {
public:
    static constexpr std::string_view kTypeName = "MatchAlpha";
    // Authored: the graphic whose alpha is followed.
    sg::Ref<sg::Graphic> source;

    void Fields(sg::FieldVisitor& v) override { v.Field("source", source); }
    void Awake() override;
    // Runs while play is paused too: the cover fades over scene loads.
    void Update() override;

private:
    sg::Graphic* own = nullptr;
    float ownAlpha = 1.0f;
};

}  // namespace silkgrove
