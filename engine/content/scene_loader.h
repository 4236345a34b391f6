#pragma once
// Loading scenes of the build by index or name. The scene list of the project settings is the
// build: index 0 is the start scene, the levels follow, and the file of scene "X" is
// scenes/X.json. Only names of that list are accepted, never file paths.
//
// An asynchronous load runs over frames at the start of each frame (before any component code):
// the frame after the request reads and checks the file (progress 0.5), a later frame builds it
// in single mode (every open scene except the persistent one is unloaded) and completes the
// operation (progress 1, isDone). So the requester sees the progress below 1 at least once.
// Requests made while one runs wait for it, in order. A wrong file fails the operation
// (failed(), error(), a line in the log) and leaves the open scenes as they were.
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/content/project_settings.h"
#include "engine/content/template_store.h"
#include "engine/core/engine.h"

namespace sg {

class SceneDocument;

class AsyncOperation {
public:
    // 0 when requested, 0.5 once the file is read and checked, 1 when the scene is built.
    float progress() const { return progressValue; }
    bool isDone() const { return done; }
    // The load ended without a new scene; error() says why.
    bool failed() const { return !errorText.empty(); }
    const std::string& error() const { return errorText; }
    int buildIndex() const { return index; }
    const std::string& sceneName() const { return name; }

private:
    friend class SceneLoader;
    int index = -1;
    std::string name;
    float progressValue = 0;
    bool done = false;
    std::string errorText;
    std::unique_ptr<SceneDocument> document;
};

class SceneLoader : public EngineSystem {
public:
    SceneLoader(Engine& engine, std::filesystem::path contentDir, ProjectSettings project);
    ~SceneLoader() override;
    // Reads contentDir/project.json, applies it to the engine and adds the loader (or returns
    // the one already added). A wrong project file throws ContentError.
    static SceneLoader& Install(Engine& engine, const std::filesystem::path& contentDir);

    const ProjectSettings& project() const { return store.project(); }
    TemplateStore& templates() { return store; }
    const std::filesystem::path& contentDir() const { return store.contentDir(); }

    // Asynchronous loads that ended without their scene since the loader was made.
    int failedLoads() const { return failures; }

    // Number of scenes in the build (the start scene included).
    int sceneCountInBuildSettings() const { return static_cast<int>(store.project().scenes.size()); }
    // Build index of the scene named `name`, or -1.
    int BuildIndexOf(std::string_view name) const { return store.project().SceneIndex(name); }
    // Build index and name of the active scene (-1 and "" when there is none).
    int activeSceneBuildIndex() const;
    std::string activeSceneName() const;

    // Starts an asynchronous load in single mode. An index outside the build or a name that is
    // not in the scene list throws EngineError.
    std::shared_ptr<const AsyncOperation> LoadSceneAsync(int buildIndex);
    std::shared_ptr<const AsyncOperation> LoadSceneAsync(std::string_view sceneName);
    // Loads at once in single mode (for start-up and tools); a wrong file throws ContentError.
    Scene& LoadScene(int buildIndex);
    Scene& LoadScene(std::string_view sceneName);
    // A load has been requested and is not done.
    bool IsLoading() const { return !queue.empty(); }

    void PollInput(Engine& engine) override;

private:
    int CheckedIndex(int buildIndex) const;
    int CheckedIndex(std::string_view name) const;
    std::filesystem::path SceneFile(int buildIndex) const;
    std::string DisplayName(int buildIndex) const;

    Engine& owner;
    TemplateStore store;
    std::deque<std::shared_ptr<AsyncOperation>> queue;
    int failures = 0;
};

}  // namespace sg
