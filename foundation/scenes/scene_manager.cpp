#include "foundation/scenes/scene_manager.h"

#include "engine/content/scene_loader.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace Foundation {

sg::SceneLoader& SceneManager::Loader() const {
    sg::SceneLoader* loader = engine().GetSystem<sg::SceneLoader>();
    if (!loader)
        throw sg::EngineError("SceneManager on " + Path() +
                              ": the engine has no scene loader (install one with SceneLoader::Install)");
    return *loader;
}

int SceneManager::GetCountScenes() const {
    return Loader().sceneCountInBuildSettings();
}

void SceneManager::LoadSceneAsync(const std::string& sceneName) {
    int index = Loader().BuildIndexOf(sceneName);
    if (index < 0) {
        std::string list;
        for (const auto& s : Loader().project().scenes) list += (list.empty() ? "" : ", ") + s;
        throw sg::EngineError("SceneManager on " + Path() + ": \"" + sceneName +
                              "\" is not a scene of the build; expected one of " + list);
    }
    LoadSceneAsync(index);
}

void SceneManager::LoadSceneAsync(int sceneNomer) {
    const int count = GetCountScenes();
    if (sceneNomer < 0 || sceneNomer >= count)
        throw sg::EngineError("SceneManager on " + Path() + ": build index " + std::to_string(sceneNomer) +
                              " is outside the build (0 to " + std::to_string(count - 1) + ")");
    if (loading) {
        sg::Log::Warning("SceneManager: a scene load is running; LoadSceneAsync(" +
                         std::to_string(sceneNomer) + ") is ignored");
        return;
    }
    loading = true;
    if (StartCoroutine(LoadRoutine(sceneNomer)) == 0 && loading) {
        // ended at once (it never does: the load takes frames) or could not run on an inactive object
        loading = false;
    }
}

void SceneManager::OnDisable() {
    // Switching the object off ends its routines, the load with them. Switching off only this
    // component does not: the load still runs, and a second one must still be refused.
    if (!gameObject()->activeInHierarchy()) loading = false;
    AbstractService<ISceneManager>::OnDisable();
}

namespace {
// A phase walks one snapshot, but over several frames: an observer whose subscription ended
// while an earlier one was still working (its component switched off or destroyed) is not
// called any more, since it may be gone by then.
template <class T>
bool StillSubscribed(const ObserverList<T>& list, const T* observer) {
    for (const auto& item : list.Items())
        if (item.observer == observer) return true;
    return false;
}
}  // namespace

sg::Routine SceneManager::LoadRoutine(int buildIndex) {
    try {
        // 1. begin phase: one observer after the other
        beginObservers.clear();
        for (IOnBeginSceneLoad* o : onBeginSceneLoad.Enumerate()) beginObservers.push_back(o);
        for (std::size_t i = 0; i < beginObservers.size(); ++i) {
            if (i > 0 && !StillSubscribed(onBeginSceneLoad, beginObservers[i])) continue;
            CompletionHandle handle = beginObservers[i]->Do();
            while (!handle.IsCompleted()) co_await sg::NextFrame{};
        }
        // 2. the current scene is about to go
        for (IOnCurrentSceneUnload* o : onCurrentSceneUnload.Enumerate()) o->Do();
        // 3. the engine's load, single mode
        std::shared_ptr<const sg::AsyncOperation> operation = Loader().LoadSceneAsync(buildIndex);
        // 4./5. progress every frame until it is found done
        while (!operation->isDone()) {
            co_await sg::NextFrame{};
            const float progress = operation->progress();
            for (IOnSceneLoadProgress* o : onSceneLoadProgress.Enumerate()) o->Do(progress);
        }
        // 6. end phase
        endObservers.clear();
        for (IOnEndSceneLoad* o : onEndSceneLoad.Enumerate()) endObservers.push_back(o);
        for (std::size_t i = 0; i < endObservers.size(); ++i) {
            if (i > 0 && !StillSubscribed(onEndSceneLoad, endObservers[i])) continue;
            CompletionHandle handle = endObservers[i]->Do();
            while (!handle.IsCompleted()) co_await sg::NextFrame{};
        }
    } catch (...) {
        loading = false;
        throw;
    }
    loading = false;
}

}  // namespace Foundation
