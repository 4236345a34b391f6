#pragma once
// The events of a scene state. Each interface has the single operation Do.

namespace Foundation {

// Each frame, for states that update; timeDelta: seconds of game time (scaled).
class IOnUpdate {
public:
    virtual ~IOnUpdate() = default;
    virtual void Do(float timeDelta) = 0;
};
// Each frame, for states paused by a state above; timeDelta: seconds of game time (scaled).
class IOnUpdateDuringPause {
public:
    virtual ~IOnUpdateDuringPause() = default;
    virtual void Do(float timeDelta) = 0;
};
// Each physics step, for states that update.
class IOnFixedUpdate {
public:
    virtual ~IOnFixedUpdate() = default;
    virtual void Do() = 0;
};
// Late in each frame, for states that update; timeDelta: seconds of game time (scaled).
class IOnLateUpdate {
public:
    virtual ~IOnLateUpdate() = default;
    virtual void Do(float timeDelta) = 0;
};
// The state became visible (pushed).
class IOnStateActivate {
public:
    virtual ~IOnStateActivate() = default;
    virtual void Do() = 0;
};
// The state stopped being visible (popped).
class IOnStateDeactivate {
public:
    virtual ~IOnStateDeactivate() = default;
    virtual void Do() = 0;
};
// The state became the topmost state.
class IOnStateBecomeTopmost {
public:
    virtual ~IOnStateBecomeTopmost() = default;
    virtual void Do() = 0;
};
// The state stopped being the topmost state.
class IOnStateResignTopmost {
public:
    virtual ~IOnStateResignTopmost() = default;
    virtual void Do() = 0;
};
// The state's drawing order changed; order 0 is the bottom of the stack.
class IOnStateSortingOrderChanged {
public:
    virtual ~IOnStateSortingOrderChanged() = default;
    virtual void Do(int order) = 0;
};

}  // namespace Foundation
