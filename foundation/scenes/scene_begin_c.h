#pragma once
// The start scene's loader: at the first frame it picks the build index of the level to play
// from the stored level number and loads it. Build index 0 is the start scene; indices 1 to
// count - 1 hold levels 1 to count - 1; past the last scene the levels wrap around over the
// scenes from build index 7 on (the first six level scenes are not repeated).
#include "engine/core/routine.h"
#include "engine/di/container.h"
#include "foundation/core/abstract_behaviour.h"
#include "foundation/data/data_main_manager_interface.h"
#include "foundation/scenes/scene_manager_interface.h"

namespace Foundation {

class SceneBegin_C : public AbstractBehaviour {
public:
    static constexpr std::string_view kTypeName = "SceneBegin_C";
    void Inject(sg::Injector& in) override {
        in.Require(dataMainManager);
        in.Require(sceneManager);
    }
    void Start() override;
    // Waits for the load that brought the start scene to end (the loading screen's fade-out,
    // when a level's button loaded it), then loads the level scene.
    sg::Routine PickLevel();

    // The build index that stored level `level` plays in a build of `countScenes` scenes.
    // Levels below 1 play level 1 (index 0 would load the start scene again, for ever); a build
    // too small to wrap (fewer than eight scenes) plays its last scene past its end.
    static int LevelSceneIndex(int level, int countScenes);

private:
    sg::Ref<IDataMainManager> dataMainManager;
    sg::Ref<ISceneManager> sceneManager;
};

}  // namespace Foundation
