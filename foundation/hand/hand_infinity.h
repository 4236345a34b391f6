#pragma once
// The endless figure-eight: while shown, each frame of the hand's scene state moves the hand image
// along (w·cos t, 0.5·h·sin 2t), t advancing by the scaled frame time × speed.
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "foundation/core/abstract_behaviour.h"
#include "foundation/core/scene_state.h"

namespace Foundation {

class HandInfinity : public AbstractBehaviour, public IOnUpdate {
public:
    static constexpr std::string_view kTypeName = "HandInfinity";
    // Radians per second.
    float speed = 3.0f;
    // Height of the loop, and half its width, in canvas units.
    float h = 76.5f;
    float w = 101.0f;
    // Authored: the moving hand image.
    sg::Ref<sg::RectTransform> RT_hand;

    bool isShow = false;
    // The phase in radians; starts at 0 and is never reset.
    float t = 0.0f;

    void Fields(sg::FieldVisitor& v) override;
    void Inject(sg::Injector& in) override { in.Require(sceneState); }
    void OnEnable() override;
    void Start() override;
    void Do(float timeDelta) override;

    void ShowInfinity();
    void HideInfinity();

private:
    sg::Ref<ISceneState> sceneState;
};

}  // namespace Foundation
