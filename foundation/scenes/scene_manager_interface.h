#pragma once
#include <string>

#include "foundation/core/observer_list.h"
#include "foundation/scenes/scene_load_events.h"

namespace Foundation {

// Replaces the current scene with another of the build, by name or build index.
class ISceneManager {
public:
    virtual ~ISceneManager() = default;
    virtual IObserverList<IOnBeginSceneLoad>& OnBeginSceneLoad() = 0;
    virtual IObserverList<IOnCurrentSceneUnload>& OnCurrentSceneUnload() = 0;
    virtual IObserverList<IOnSceneLoadProgress>& OnSceneLoadProgress() = 0;
    virtual IObserverList<IOnEndSceneLoad>& OnEndSceneLoad() = 0;
    // Starts the load routine for the scene of the build called `sceneName` and returns at once.
    // A name that is not in the build's scene list is an error (EngineError), never a file path.
    virtual void LoadSceneAsync(const std::string& sceneName) = 0;
    // The same for build index `sceneNomer` (0 to GetCountScenes() - 1).
    virtual void LoadSceneAsync(int sceneNomer) = 0;
    // Number of scenes in the build, the start scene included.
    virtual int GetCountScenes() const = 0;
    // A load routine is running (callers start a load only when none is).
    virtual bool IsLoading() const { return false; }
};

}  // namespace Foundation
