#include "foundation/scenes/scene_load_button.h"

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "foundation/scenes/scene_load_button_int.h"

namespace Foundation {

namespace {
sg::Button& ButtonOf(sg::Component& c) {
    auto* b = c.gameObject()->GetComponent<sg::Button>();
    if (!b) throw sg::EngineError(std::string(c.TypeName()) + " on " + c.Path() + " needs a Button on its object");
    return *b;
}
}  // namespace

void SceneLoadButton::Awake() {
    button = &ButtonOf(*this);
    button->onClick.Add<&SceneLoadButton::OnClick>(this);
}
void SceneLoadButton::OnDestroy() {
    if (button) button->onClick.Remove<&SceneLoadButton::OnClick>(this);
}
void SceneLoadButton::OnClick() { sceneManager->LoadSceneAsync(SceneName); }

void SceneLoadButton_int::Awake() {
    button = &ButtonOf(*this);
    button->onClick.Add<&SceneLoadButton_int::OnClick>(this);
}
void SceneLoadButton_int::OnDestroy() {
    if (button) button->onClick.Remove<&SceneLoadButton_int::OnClick>(this);
}
void SceneLoadButton_int::OnClick() { sceneManager->LoadSceneAsync(n_SceneName); }

}  // namespace Foundation
