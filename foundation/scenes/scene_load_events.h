#pragma once
// The scene manager's events. Each interface has the single operation Do.
#include "foundation/scenes/completion_handle.h"

namespace Foundation {

// A load is about to start; it waits until the returned handle reports completion.
class IOnBeginSceneLoad {
public:
    virtual ~IOnBeginSceneLoad() = default;
    virtual CompletionHandle Do() = 0;
};
// The current scene is about to be replaced.
class IOnCurrentSceneUnload {
public:
    virtual ~IOnCurrentSceneUnload() = default;
    virtual void Do() = 0;
};
// The engine's load progress, from 0 to 1.
class IOnSceneLoadProgress {
public:
    virtual ~IOnSceneLoadProgress() = default;
    virtual void Do(float progress) = 0;
};
// The new scene is loaded; the load routine waits until the returned handle reports completion.
class IOnEndSceneLoad {
public:
    virtual ~IOnEndSceneLoad() = default;
    virtual CompletionHandle Do() = 0;
};

}  // namespace Foundation
