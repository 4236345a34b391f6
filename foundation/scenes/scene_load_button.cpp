#include "foundation/scenes/scene_load_button.h"

#include "engine/content/project_settings.h"
#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "foundation/scenes/scene_load_button_int.h"

namespace Foundation {

namespace {
sg::Button& ButtonOf(sg::Component& c) {
    auto* b = c.gameObject()->GetComponent<sg::Button>();
    if (!b)
        throw sg::EngineError(std::string(c.TypeName()) + " on " + c.Path() +
                              " needs a Button on its object");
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
void SceneLoadButton::OnClick() {
    sceneManager->LoadSceneAsync(SceneName);
}

namespace {
void CheckButton(sg::FieldChecks& checks) {
    if (!checks.ObjectHas<sg::Button>())
        checks.Fail("", "expected a Button on the same object (its clicks load the scene)");
}
}  // namespace

void SceneLoadButton::CheckFields(sg::FieldChecks& checks) const {
    CheckButton(checks);
    if (checks.project().SceneIndex(SceneName) >= 0) return;
    std::string list;
    for (const auto& s : checks.project().scenes) list += (list.empty() ? "" : ", ") + s;
    checks.Fail("SceneName",
                "expected the name of a scene of the build (" + list + "), not \"" + SceneName + "\"");
}

void SceneLoadButton_int::CheckFields(sg::FieldChecks& checks) const {
    CheckButton(checks);
    checks.Range("n_SceneName", n_SceneName, 0, static_cast<int>(checks.project().scenes.size()) - 1);
}

void SceneLoadButton_int::Awake() {
    button = &ButtonOf(*this);
    button->onClick.Add<&SceneLoadButton_int::OnClick>(this);
}
void SceneLoadButton_int::OnDestroy() {
    if (button) button->onClick.Remove<&SceneLoadButton_int::OnClick>(this);
}
void SceneLoadButton_int::OnClick() {
    sceneManager->LoadSceneAsync(n_SceneName);
}

}  // namespace Foundation
