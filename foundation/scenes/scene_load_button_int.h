#pragma once
// Loads the scene with build index n_SceneName when the UI button on its object is clicked.
#include "foundation/scenes/scene_button.h"

namespace Foundation {

class SceneLoadButton_int : public SceneButton {
public:
    static constexpr std::string_view kTypeName = "SceneLoadButton_int";
    // Authored: a build index.
    int n_SceneName = 0;

    void Fields(sg::FieldVisitor& v) override { v.Field("n_SceneName", n_SceneName); }

protected:
    void Load(ISceneManager& manager) override { manager.LoadSceneAsync(n_SceneName); }
    // The build index must be one of the build's scenes.
    void CheckScene(sg::FieldChecks& checks) const override;
};

}  // namespace Foundation
