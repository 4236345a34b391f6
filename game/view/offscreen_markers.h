#pragma once
// Markers at the screen's edge for what matters and lies out of view: each fly stuck in a web
// and each growth zone on show whose point is off the play field (the screen below the HUD's
// bar) gets one of the authored markers, placed on the edge (edgeInset canvas units inside it)
// where the line from the field's centre to the target leaves the field, its arrow turned to
// point at the target. A marker takes the badge colour and icon of its target's kind; markers
// left over are switched off. The markers follow the play layer (they stand still while it is
// paused) and allocate nothing per frame.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/graphics/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "foundation/core/abstract_behaviour.h"
#include "foundation/core/scene_state.h"
#include "game/world/flying_objects_manager_interface.h"
#include "game/world/tree_manager.h"

namespace silkgrove {

class OffscreenMarkers : public Foundation::AbstractBehaviour, public Foundation::IOnLateUpdate {
public:
    static constexpr std::string_view kTypeName = "OffscreenMarkers";
    // Authored: the markers, each with an Image (its badge), a first child that is the arrow
    // (pointing to the right unturned) and a second child with the icon's Image.
    std::vector<sg::Ref<sg::RectTransform>> markers;
    // Authored, optional: what crowns the play field (the HUD's bar, or the counter under it); the
    // field ends at its lower edge.
    sg::Ref<sg::RectTransform> bar;
    // Canvas units from the field's edge to a marker's centre.
    float edgeInset = 70.0f;
    sg::Color flyColor{1.0f, 0.85f, 0.3f, 1};
    sg::Color zoneColor{0.55f, 0.9f, 0.45f, 1};
    // Sprite names of the icons.
    std::string flyIcon = "icon_fly";
    std::string zoneIcon = "icon_sprout";

    enum class Kind { Fly, Zone };
    // A target's screen point (pixels, y up) and whether it lies on the play field.
    struct Placement {
        sg::Vector2 position;  // the marker's centre, pixels
        float angle = 0;       // degrees, counter-clockwise from +x
        bool inView = false;
    };
    // Where the marker of a target at `screen` goes on a field [0, width] x [0, top] with the
    // marker `inset` pixels inside its edges; `behind`: the target lies behind the camera.
    static Placement Place(sg::Vector2 screen, bool behind, float width, float top, float inset);

    void Fields(sg::FieldVisitor& v) override;
    void Inject(sg::Injector& in) override;
    void Awake() override;
    void OnEnable() override;
    void Do(float timeDelta) override;

    // Markers switched on at the last frame.
    int shownCount() const { return shown; }

private:
    struct Slot {
        sg::GameObject* object = nullptr;
        sg::Image* badge = nullptr;
        sg::Transform* arrow = nullptr;
        sg::Image* icon = nullptr;
        int kind = -1;
    };
    void Show(const sg::Camera& camera, sg::Vector3 world, Kind kind, float width, float top, float inset);

    sg::Ref<Foundation::ISceneState> sceneState;
    sg::Ref<TreeManager> treeManager;
    sg::Ref<IFlyingObjectsManager> flyingObjects;
    std::vector<Slot> slots;
    int used = 0;
    int shown = 0;
};

}  // namespace silkgrove
