/*
 * Loads scenes from the project's list, either at once or through a queue that PollInput works off
 * from the front. Both ways pass through CheckedIndex first, which is why the path helpers can
 * index the scene list without a check of their own. A queued operation's `document` holds its
 * state: null means the file is still to be read, set means it is ready to build. Reading and
 * building take separate PollInput calls, and an operation leaves the queue when it is built or
 * has failed.
 */
#include "engine/content/scene_loader.h"

#include "engine/content/scene_file.h"
#include "engine/core/log.h"

namespace sg {

SceneLoader::SceneLoader(Engine& engine, std::filesystem::path contentDir, ProjectSettings project)
    : owner(engine), store(engine, std::move(contentDir), std::move(project)) {}

SceneLoader::~SceneLoader() = default;

SceneLoader& SceneLoader::Install(Engine& engine, const std::filesystem::path& contentDir) {
    // A second call returns the loader already there; its contentDir is not read.
    if (SceneLoader* existing = engine.GetSystem<SceneLoader>()) return *existing;
    ProjectSettings project = ProjectSettings::Load(contentDir / "project.json");
    // Must come before the move below, which hands the settings over to the loader's store.
    project.Apply(engine);
    return engine.AddSystem<SceneLoader>(engine, contentDir, std::move(project));
}

int SceneLoader::activeSceneBuildIndex() const {
    Scene* s = owner.activeScene();
    return s ? s->buildIndex() : -1;
}

std::string SceneLoader::activeSceneName() const {
    Scene* s = owner.activeScene();
    return s ? s->name() : std::string();
}

int SceneLoader::CheckedIndex(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings())
        throw EngineError("LoadScene: build index " + std::to_string(buildIndex) +
                          " is outside the build (0 to " + std::to_string(sceneCountInBuildSettings() - 1) +
                          ")");
    return buildIndex;
}

int SceneLoader::CheckedIndex(std::string_view name) const {
    int i = BuildIndexOf(name);
    if (i < 0) {
        std::string list;
        for (const auto& s : store.project().scenes) list += (list.empty() ? "" : ", ") + s;
        throw EngineError("LoadScene: \"" + std::string(name) +
                          "\" is not a scene of the build; expected one of " + list);
    }
    return i;
}

std::filesystem::path SceneLoader::SceneFile(int buildIndex) const {
    return store.contentDir() / "scenes" /
           (store.project().scenes[static_cast<std::size_t>(buildIndex)] + ".json");
}

std::string SceneLoader::DisplayName(int buildIndex) const {
    return "scenes/" + store.project().scenes[static_cast<std::size_t>(buildIndex)] + ".json";
}

// A wrong index throws here, before anything is queued, so it never counts as a failed load.
std::shared_ptr<const AsyncOperation> SceneLoader::LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    op->index = CheckedIndex(buildIndex);
    op->name = store.project().scenes[static_cast<std::size_t>(op->index)];
    queue.push_back(op);
    return op;
}

std::shared_ptr<const AsyncOperation> SceneLoader::LoadSceneAsync(std::string_view sceneName) {
    return LoadSceneAsync(CheckedIndex(sceneName));
}

// Bypasses the queue: requests already waiting stay there. The file is read and checked in full
// before Build, so a wrong one throws while the open scenes are untouched.
Scene& SceneLoader::LoadScene(int buildIndex) {
    int i = CheckedIndex(buildIndex);
    ContentProblems problems;
    auto doc = SceneDocument::Read(store, SceneFile(i), DisplayName(i), problems);
    if (!doc) throw ContentError(problems.All());
    return doc->Build(store.project().scenes[static_cast<std::size_t>(i)], i, true);
}

Scene& SceneLoader::LoadScene(std::string_view sceneName) {
    return LoadScene(CheckedIndex(sceneName));
}

void SceneLoader::PollInput(Engine&) {
    if (queue.empty()) return;
    // A copy, not a reference: it keeps the operation alive after pop_front, even when the
    // requester has dropped its own pointer.
    std::shared_ptr<AsyncOperation> op = queue.front();
    // Ends the operation and frees the queue for the next request. Progress stays where it was, 0
    // after a failed read or 0.5 after a failed build, so waiting code must test isDone() and not
    // progress 1.
    auto fail = [&](const std::string& why) {
        op->errorText = why;
        op->done = true;
        op->document.reset();
        queue.pop_front();
        ++failures;
        Log::Error("Scene " + op->name + " was not loaded: " + why);
    };
    if (!op->document) {
        ContentProblems problems;
        op->document = SceneDocument::Read(store, SceneFile(op->index), DisplayName(op->index), problems);
        if (!op->document) {
            std::string why;
            for (const auto& p : problems.All()) why += (why.empty() ? "" : "\n") + p.ToString();
            fail(why);
            return;
        }
        op->progressValue = 0.5f;
        return;
    }
    try {
        op->document->Build(op->name, op->index, true);
    } catch (const ContentError& e) {
        fail(e.what());
        return;
    } catch (const std::exception& e) {
        // not a fault of the file (a missing binding, a failing Awake): the caller must see it
        fail(e.what());
        // The operation is already off the queue by now, so a caller that carries on after the
        // exception gets the next request on the next poll, not this one again.
        throw;
    }
    // The requester may hold the operation for long, so the parsed scene is released now.
    op->document.reset();
    op->progressValue = 1;
    op->done = true;
    queue.pop_front();
}

}  // namespace sg
