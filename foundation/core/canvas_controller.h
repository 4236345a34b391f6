#pragma once
// Shows, hides, orders and enables a UI canvas with its scene state: hidden at creation, shown
// when the state is pushed, hidden when it is popped, made interactable when the state becomes
// topmost, drawn in the state's sorting order. An ICanvasAnimator in the context fades it.
#include "engine/graphics/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "foundation/core/abstract_behaviour.h"
#include "foundation/core/abstract_service.h"
#include "foundation/core/scene_state.h"
#include "foundation/core/scene_state_manager.h"

namespace Foundation {

class ICanvasAnimator {
public:
    virtual ~ICanvasAnimator() = default;
    virtual void AnimateAppear(sg::Canvas* canvas, sg::CanvasGroup* canvasGroup) = 0;
    virtual void AnimateDisappear(sg::Canvas* canvas, sg::CanvasGroup* canvasGroup) = 0;
};

class CanvasController : public AbstractBehaviour {
public:
    static constexpr std::string_view kTypeName = "CanvasController";
    // Authored: the canvas it controls and its group.
    sg::Ref<sg::Canvas> Canvas;
    sg::Ref<sg::CanvasGroup> CanvasGroup;
    // Authored, may be empty: a camera used only while the canvas is edited.
    sg::Ref<sg::Camera> EditorCamera;

    void Fields(sg::FieldVisitor& v) override;
    void Inject(sg::Injector& in) override {
        in.Require(state);
        in.Optional(animator);
    }
    void Awake() override;
    void OnEnable() override;

private:
    void OnActivate();
    void OnDeactivate();
    void OnBecomeTopmost();
    // A covered canvas stays interactable: what lies above it blocks the pointer anyway.
    void OnResignTopmost() {}
    void OnSortingOrderChanged(int order);

    sg::Ref<ISceneState> state;
    sg::Ref<ICanvasAnimator> animator;
};

// Fades canvas groups with the tweening library's default ease, from their current alpha; a
// running fade is not stopped first.
class FadeCanvasAnimator : public AbstractService<ICanvasAnimator>, public ICanvasAnimator {
public:
    static constexpr std::string_view kTypeName = "FadeCanvasAnimator";
    // Seconds.
    float AppearDuration = 1.0f;
    float DisappearDuration = 1.0f;

    void Fields(sg::FieldVisitor& v) override {
        v.Field("AppearDuration", AppearDuration);
        v.Field("DisappearDuration", DisappearDuration);
    }
    void AnimateAppear(sg::Canvas* canvas, sg::CanvasGroup* canvasGroup) override;
    void AnimateDisappear(sg::Canvas* canvas, sg::CanvasGroup* canvasGroup) override;
};

// On its button's click, pushes the authored State.
class PushStateButton : public sg::Component {
public:
    static constexpr std::string_view kTypeName = "PushStateButton";
    sg::Ref<SceneState> State;

    void Fields(sg::FieldVisitor& v) override { v.Field("State", State); }
    void Inject(sg::Injector& in) override { in.Require(manager); }
    void Awake() override;
    void OnDestroy() override;

private:
    void Clicked() {
        if (manager) manager->Push(State.get());
    }
    sg::Ref<ISceneStateManager> manager;
    sg::Ref<sg::Button> button;  // the button it listens to, which may outlive it
};

// On its button's click, pops the state the button itself belongs to.
class PopCurrentStateButton : public sg::Component {
public:
    static constexpr std::string_view kTypeName = "PopCurrentStateButton";
    void Inject(sg::Injector& in) override {
        in.Require(manager);
        in.Require(state);
    }
    void Awake() override;
    void OnDestroy() override;

private:
    void Clicked() {
        if (manager) manager->Pop(state.get());
    }
    sg::Ref<ISceneStateManager> manager;
    sg::Ref<ISceneState> state;
    sg::Ref<sg::Button> button;  // the button it listens to, which may outlive it
};

}  // namespace Foundation
