#pragma once
// Keyboard hooks for trying out mesh splitting: N cuts the split target on this object in two at
// height 0, M at height 0.2. Runs from the engine every frame, whatever the scene state.
#include "engine/core/component.h"
#include "foundation/mesh/split_manager.h"

namespace Foundation {

class TEST111 : public sg::Component {
public:
    static constexpr std::string_view kTypeName = "TEST111";
    sg::Ref<ISplitManager> splitManager;

    void Inject(sg::Injector& in) override { in.Require(splitManager); }
    void Update() override;
};

}  // namespace Foundation
