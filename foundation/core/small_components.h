#pragma once
// Ready-made components of the framework: a spinner and a random pick of one object of a set.
#include <vector>

#include "engine/core/game_object.h"
#include "foundation/core/abstract_behaviour.h"
#include "foundation/core/scene_state.h"

namespace Foundation {

// Spins its object by plusRot degrees per second about its own axes, on its state's updates.
class DvigRot : public AbstractBehaviour, public IOnUpdate {
public:
    static constexpr std::string_view kTypeName = "DvigRot";
    // Degrees per second about x, y and z.
    sg::Vector3 plusRot;

    void Fields(sg::FieldVisitor& v) override { v.Field("plusRot", plusRot); }
    void Inject(sg::Injector& in) override { in.Require(sceneState); }
    void OnEnable() override {
        AbstractBehaviour::OnEnable();
        Observe<IOnUpdate>(sceneState->OnUpdate());
    }
    void Do(float timeDelta) override { transform()->Rotate(plusRot * timeDelta); }

private:
    sg::Ref<ISceneState> sceneState;
};

// At the first frame shows, with probability procentShow_0_1, exactly one random object of
// GOBs (all direct children when isAllChild), and hides the others.
class GOBRandom : public AbstractBehaviour {
public:
    static constexpr std::string_view kTypeName = "GOBRandom";
    bool isAllChild = false;
    std::vector<sg::Ref<sg::GameObject>> GOBs;
    float procentShow_0_1 = 1.0f;

    void Fields(sg::FieldVisitor& v) override {
        v.Field("isAllChild", isAllChild);
        v.Field("GOBs", GOBs);
        v.Field("procentShow_0_1", procentShow_0_1);
    }
    void Start() override;
};

}  // namespace Foundation
