#pragma once
// A completion handle: the small value an asynchronous step hands back so that its caller can
// wait for it (checking once per frame). The step keeps a CompletionSource and completes it, by
// code or from a tween's OnComplete; every handle given out for that step then reports it.
// An empty handle (default-made) counts as completed: a step with nothing to wait for returns {}.
#include <memory>

namespace Foundation {

class CompletionHandle {
public:
    CompletionHandle() = default;
    // The step has ended, successfully or not (also true for an empty handle).
    bool IsCompleted() const { return !state || state->completed; }
    // The step ended with a failure.
    bool IsFaulted() const { return state && state->faulted; }
    bool IsEmpty() const { return !state; }

    // A handle that has completed already.
    static CompletionHandle Completed() { return {}; }

private:
    friend class CompletionSource;
    struct State {
        bool completed = false;
        bool faulted = false;
    };
    explicit CompletionHandle(std::shared_ptr<const State> s) : state(std::move(s)) {}
    std::shared_ptr<const State> state;
};

// The side that completes: Begin starts a step and gives its handle; Complete or Fail ends it.
class CompletionSource {
public:
    // Starts a new step (a step still pending is left pending for the handles given for it).
    CompletionHandle Begin() {
        state = std::make_shared<CompletionHandle::State>();
        return CompletionHandle(state);
    }
    // The handle of the current step (empty, that is completed, before the first Begin).
    CompletionHandle Handle() const { return state ? CompletionHandle(state) : CompletionHandle(); }
    void Complete() {
        if (state) state->completed = true;
    }
    void Fail() {
        if (state) {
            state->completed = true;
            state->faulted = true;
        }
    }
    bool IsPending() const { return state && !state->completed; }

private:
    std::shared_ptr<CompletionHandle::State> state;
};

}  // namespace Foundation
