#pragma once
// The scene loading service. A load is one routine on this component, spread over frames:
//   1. each observer of OnBeginSceneLoad in turn (one snapshot): Do(), then wait, checking once
//      per frame, until its handle reports completion;
//   2. OnCurrentSceneUnload, in the frame step 1 ended;
//   3. the engine's asynchronous load of the target scene in single mode;
//   4./5. unless it is done already: each frame, OnSceneLoadProgress with the engine's progress,
//      until the load is found done (so progress is first reported one frame after the load
//      started, and once more in the frame it is found done);
//   6. each observer of OnEndSceneLoad in turn, waiting for its handle as in step 1.
// An observer that throws ends the routine. The routine lives on this component: its end phase
// runs only when the component (and the observers it waits for) outlive the switch, so the
// service belongs on a root kept across scenes.
//
// One load at a time: LoadSceneAsync while a load runs (a double tap on a result button) is
// ignored, with a line in the log.
#include <string>
#include <vector>

#include "foundation/core/abstract_service.h"
#include "foundation/scenes/scene_manager_interface.h"

namespace sg {
class SceneLoader;
}

namespace Foundation {

class SceneManager : public AbstractService<ISceneManager>, public ISceneManager {
public:
    static constexpr std::string_view kTypeName = "SceneManager";
    IObserverList<IOnBeginSceneLoad>& OnBeginSceneLoad() override { return onBeginSceneLoad; }
    IObserverList<IOnCurrentSceneUnload>& OnCurrentSceneUnload() override { return onCurrentSceneUnload; }
    IObserverList<IOnSceneLoadProgress>& OnSceneLoadProgress() override { return onSceneLoadProgress; }
    IObserverList<IOnEndSceneLoad>& OnEndSceneLoad() override { return onEndSceneLoad; }

    void LoadSceneAsync(const std::string& sceneName) override;
    void LoadSceneAsync(int sceneNomer) override;
    int GetCountScenes() const override;

    // A load routine is running.
    bool IsLoading() const override { return loading; }

    void OnDisable() override;

private:
    sg::SceneLoader& Loader() const;
    sg::Routine LoadRoutine(int buildIndex);

    ObserverList<IOnBeginSceneLoad> onBeginSceneLoad;
    ObserverList<IOnCurrentSceneUnload> onCurrentSceneUnload;
    ObserverList<IOnSceneLoadProgress> onSceneLoadProgress;
    ObserverList<IOnEndSceneLoad> onEndSceneLoad;
    bool loading = false;
    // The observers of the phase being walked (a copy of one snapshot); grows once, then reused.
    std::vector<IOnBeginSceneLoad*> beginObservers;
    std::vector<IOnEndSceneLoad*> endObservers;
};

}  // namespace Foundation
