#pragma once
// Loads the scene named SceneName when the UI button on its object is clicked.
#include <string>

#include "foundation/scenes/scene_button.h"

namespace Foundation {

class SceneLoadButton : public SceneButton {
public:
    static constexpr std::string_view kTypeName = "SceneLoadButton";
    // Authored: a name of the build's scene list.
    std::string SceneName;

    void Fields(sg::FieldVisitor& v) override { v.Field("SceneName", SceneName); }

protected:
    void Load(ISceneManager& manager) override { manager.LoadSceneAsync(SceneName); }
    // The name must be one of the build's scenes.
    void CheckScene(sg::FieldChecks& checks) const override;
};

}  // namespace Foundation
