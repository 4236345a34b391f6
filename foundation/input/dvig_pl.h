#pragma once
// Moves its object sideways with horizontal drags: each frame's horizontal motion (a fraction of
// the screen width) times 3 is added to the object's local x.
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/di/container.h"
#include "foundation/core/abstract_behaviour.h"
#include "foundation/input/touch_manager_interface.h"

namespace Foundation {

class DvigPL : public AbstractBehaviour, public IOnTouchCurrentHorizontal {
public:
    static constexpr std::string_view kTypeName = "DvigPL";
    void Inject(sg::Injector& in) override { in.Require(touchManager); }
    void OnEnable() override {
        AbstractBehaviour::OnEnable();
        Observe<IOnTouchCurrentHorizontal>(touchManager->OnTouchCurrentHorizontal());
    }
    void Do(float CoefficientMove) override {
        sg::Vector3 p = transform()->localPosition();
        p.x += 3 * CoefficientMove;
        transform()->SetLocalPosition(p);
    }

private:
    sg::Ref<ITouchManager> touchManager;
};

}  // namespace Foundation
