/*
 * Checks for both scene-load buttons that the authored scene is in the project's scene list, by
 * name or by build index.
 */
#include "foundation/scenes/scene_load_button.h"

#include "engine/content/project_settings.h"
#include "foundation/scenes/scene_load_button_int.h"

namespace Foundation {

void SceneLoadButton::CheckScene(sg::FieldChecks& checks) const {
    if (checks.project().SceneIndex(SceneName) >= 0) return;
    std::string list;
    for (const auto& s : checks.project().scenes) list += (list.empty() ? "" : ", ") + s;
    checks.Fail("SceneName",
                "expected the name of a scene of the build (" + list + "), not \"" + SceneName + "\"");
}

void SceneLoadButton_int::CheckScene(sg::FieldChecks& checks) const {
    // With 5 scenes the range is 0 to 4. The size is cast before 1 is taken off, so an empty list
    // gives -1 and not a huge unsigned value.
    checks.Range("n_SceneName", n_SceneName, 0, static_cast<int>(checks.project().scenes.size()) - 1);
}

}  // namespace Foundation
