#pragma once
// The UI event system: hit tests the canvases under the pointer and clicks buttons. One per scene
// is enough; the first enabled one is current.
//
// A hit test takes the root canvases from the last drawn (overlays above camera canvases, higher
// sorting order above lower, the later enabled above on a tie) and, inside each, the elements
// from the last drawn (later siblings and children over earlier ones and parents): the first
// enabled Image or Text with raycastTarget whose rect holds the point and whose canvas groups all
// block raycasts is the hit. Each frame (in its per-frame callback) the event system reads the
// pointer: a press remembers the button hit, a release over that same button clicks it.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace sg {

class Engine;
class Button;
class GameObject;
class Transform;

class EventSystem : public Component {
public:
    static constexpr std::string_view kTypeName = "EventSystem";
    // The first enabled event system, or nullptr.
    static EventSystem* Current(Engine& engine);

    // The pointer (at its current position) is over a raycast target. There is one pointer; the
    // finger id is accepted for the touch code's sake and not told apart.
    bool IsPointerOverGameObject(int fingerId = 0) const;
    // The object of the top raycast target at a screen point (pixels, y up), or nullptr.
    GameObject* RaycastTop(Vector2 pixel) const;
    // The button pressed and not yet released, or nullptr.
    Button* pressedButton() const { return pressed.get(); }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    static Button* ButtonOf(GameObject* hit);
    GameObject* HitIn(Transform& t, Vector2 pixel) const;
    Ref<Button> pressed;
};

}  // namespace sg
