#pragma once
// A layer of a scene (the play layer, a start overlay, a result screen, a hint overlay). The
// state manager keeps the active states in a stack and passes the frame down to them; a state
// that does not let its parent update pauses every state below it.
#include "foundation/core/abstract_service.h"
#include "foundation/core/observer_list.h"
#include "foundation/core/scene_state_events.h"

namespace Foundation {

class ISceneState {
public:
    virtual ~ISceneState() = default;
    virtual bool IsTopmost() const = 0;
    virtual bool IsVisible() const = 0;
    virtual int SortingOrder() const = 0;
    virtual bool UpdateParentState() const = 0;
    virtual ObserverList<IOnUpdate>& OnUpdate() = 0;
    virtual ObserverList<IOnUpdateDuringPause>& OnUpdateDuringPause() = 0;
    virtual ObserverList<IOnFixedUpdate>& OnFixedUpdate() = 0;
    virtual ObserverList<IOnLateUpdate>& OnLateUpdate() = 0;
    virtual ObserverList<IOnStateActivate>& OnActivate() = 0;
    virtual ObserverList<IOnStateDeactivate>& OnDeactivate() = 0;
    virtual ObserverList<IOnStateBecomeTopmost>& OnBecomeTopmost() = 0;
    virtual ObserverList<IOnStateResignTopmost>& OnResignTopmost() = 0;
    virtual ObserverList<IOnStateSortingOrderChanged>& OnSortingOrderChanged() = 0;
};

// Used only by the state manager. Each operation changes its flag first, then broadcasts, and
// does nothing when the flag already has the target value.
class ISceneStateInternal {
public:
    virtual ~ISceneStateInternal() = default;
    virtual void InternalBecomeTopmost() = 0;
    virtual void InternalResignTopmost() = 0;
    virtual void InternalActivate() = 0;
    virtual void InternalDeactivate() = 0;
    virtual void InternalSetSortingOrder(int order) = 0;
};

class SceneState : public AbstractService<ISceneState>, public ISceneState, public ISceneStateInternal {
public:
    static constexpr std::string_view kTypeName = "SceneState";
    // Authored: true lets the states below keep updating while this one is active.
    bool updateParentState = false;

    void Fields(sg::FieldVisitor& v) override { v.Field("updateParentState", updateParentState); }

    bool IsTopmost() const override { return isTopmost; }
    bool IsVisible() const override { return isVisible; }
    int SortingOrder() const override { return sortingOrder; }
    bool UpdateParentState() const override { return updateParentState; }
    ObserverList<IOnUpdate>& OnUpdate() override { return onUpdate; }
    ObserverList<IOnUpdateDuringPause>& OnUpdateDuringPause() override { return onUpdateDuringPause; }
    ObserverList<IOnFixedUpdate>& OnFixedUpdate() override { return onFixedUpdate; }
    ObserverList<IOnLateUpdate>& OnLateUpdate() override { return onLateUpdate; }
    ObserverList<IOnStateActivate>& OnActivate() override { return onActivate; }
    ObserverList<IOnStateDeactivate>& OnDeactivate() override { return onDeactivate; }
    ObserverList<IOnStateBecomeTopmost>& OnBecomeTopmost() override { return onBecomeTopmost; }
    ObserverList<IOnStateResignTopmost>& OnResignTopmost() override { return onResignTopmost; }
    ObserverList<IOnStateSortingOrderChanged>& OnSortingOrderChanged() override {
        return onSortingOrderChanged;
    }

    void InternalBecomeTopmost() override;
    void InternalResignTopmost() override;
    void InternalActivate() override;
    void InternalDeactivate() override;
    void InternalSetSortingOrder(int order) override;

private:
    // Run-time state, worth watching in a debugger.
    bool isTopmost = false;
    bool isVisible = false;
    int sortingOrder = 0;

    ObserverList<IOnUpdate> onUpdate;
    ObserverList<IOnUpdateDuringPause> onUpdateDuringPause;
    ObserverList<IOnFixedUpdate> onFixedUpdate;
    ObserverList<IOnLateUpdate> onLateUpdate;
    ObserverList<IOnStateActivate> onActivate;
    ObserverList<IOnStateDeactivate> onDeactivate;
    ObserverList<IOnStateBecomeTopmost> onBecomeTopmost;
    ObserverList<IOnStateResignTopmost> onResignTopmost;
    ObserverList<IOnStateSortingOrderChanged> onSortingOrderChanged;
};

}  // namespace Foundation
