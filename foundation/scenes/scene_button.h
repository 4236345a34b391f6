#pragma once
// What the scene-load buttons share: a click on the UI button of their object loads a scene
// through the scene manager. A subclass says which scene (Load) and checks its authored field
// (CheckScene); the check that a Button is on the object is made here.
#include "engine/core/field_checks.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/di/container.h"
#include "foundation/scenes/scene_manager_interface.h"

namespace sg {
class Button;
}

namespace Foundation {

class SceneButton : public sg::Component, public sg::ICheckedFields {
public:
    void Inject(sg::Injector& in) override { in.Require(sceneManager); }
    void CheckFields(sg::FieldChecks& checks) const override;
    // Adds the click listener to the button on this object (an error without one).
    void Awake() override;
    void OnDestroy() override;

protected:
    // Starts loading the authored scene.
    virtual void Load(ISceneManager& manager) = 0;
    // Fails the check when the authored scene is not one of the build's.
    virtual void CheckScene(sg::FieldChecks& checks) const = 0;

private:
    void OnClick() { Load(*sceneManager); }
    sg::Ref<ISceneManager> sceneManager;
    sg::Ref<sg::Button> button;
};

}  // namespace Foundation
