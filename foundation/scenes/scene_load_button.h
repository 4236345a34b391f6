#pragma once
// Loads the scene named SceneName when the UI button on its object is clicked.
#include <string>

#include "engine/content/checked_fields.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/di/container.h"
#include "foundation/scenes/scene_manager_interface.h"

namespace sg {
class Button;
}

namespace Foundation {

class SceneLoadButton : public sg::Component, public sg::ICheckedFields {
public:
    // Authored: a name of the build's scene list.
    std::string SceneName;

    void Fields(sg::FieldVisitor& v) override { v.Field("SceneName", SceneName); }
    void Inject(sg::Injector& in) override { in.Require(sceneManager); }
    // The name must be one of the build's scenes.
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
