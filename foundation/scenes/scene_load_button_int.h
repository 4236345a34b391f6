#pragma once
// Loads the scene with build index n_SceneName when the UI button on its object is clicked.
#include "engine/content/checked_fields.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/di/container.h"
#include "foundation/scenes/scene_manager_interface.h"

namespace sg {
class Button;
}

namespace Foundation {

class SceneLoadButton_int : public sg::Component, public sg::ICheckedFields {
public:
    // Authored: a build index.
    int n_SceneName = 0;

    void Fields(sg::FieldVisitor& v) override { v.Field("n_SceneName", n_SceneName); }
    void Inject(sg::Injector& in) override { in.Require(sceneManager); }
    // The build index must be one of the build's scenes.
    void CheckFields(sg::FieldChecks& checks) const override;
    // Adds the click listener to the button on this object.
    void Awake() override;
    void OnDestroy() override;

private:
    void OnClick();
    sg::Ref<ISceneManager> sceneManager;
    sg::Ref<sg::Button> button;
};

}  // namespace Foundation
