#pragma once
// Keeps the play field clear of the HUD's top bar. A level scene frames its play with the main
// camera for the whole screen; this component fits that picture into the screen below the bar:
// the view widens by the bar's share of the screen's height and its lens shifts down by half of
// it, so that the frame's lower edge stays where it was and its upper edge meets the bar's lower
// edge, at every depth and wherever the camera moves or turns (a virtual camera following the
// spider keeps driving it). It frames again when the screen's size changes (also while play is
// paused), taking its previous change back first; disabled, it gives the camera its own view
// back.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/graphics/camera.h"
#include "engine/ui/rect_transform.h"

namespace silkgrove {

class PlayFieldFraming : public sg::Component {
public:
    static constexpr std::string_view kTypeName = "PlayFieldFraming";
    // Authored: the bar along the top of the HUD's canvas.
    sg::Ref<sg::RectTransform> bar;

    void Fields(sg::FieldVisitor& v) override { v.Field("bar", bar); }
    void Start() override;
    // Runs while play is paused too: a window resized under a result screen.
    void Update() override;
    void OnDisable() override;

    // The share of the screen's height the bar took at the last framing (0 to 0.5).
    float barShare() const { return share; }

private:
    void Frame();
    void TakeBack();

    sg::Ref<sg::Camera> camera;
    int framedWidth = -1, framedHeight = -1;
    float share = 0.0f;
    // What the last framing added to the camera.
    float addedFov = 0.0f, addedSize = 0.0f, addedShift = 0.0f;
};

}  // namespace silkgrove
