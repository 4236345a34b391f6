#pragma once
// The driver of the mesh showcase: keys for the splitting operations and the earthquake bump, the
// pointer breaking the wall where a ray from the camera through it hits (at once, or deferred
// and revealed on release; D switches), and the pointer dragging the object the sand and sea
// windows follow. Runs from the engine every frame.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/curve.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/keys.h"
#include "foundation/mesh/break_ob_manager.h"
#include "foundation/mesh/split_manager.h"
#include "foundation/mesh/split_manager_earthquake3d.h"

namespace Foundation {

class MeshShowcase : public sg::Component {
public:
    static constexpr std::string_view kTypeName = "MeshShowcase";
    sg::Ref<sg::GameObject> block;   // a split target for C, V and B
    sg::Ref<sg::GameObject> wall;    // a breakable object with a collider
    sg::Ref<sg::GameObject> ground;  // bumped by E
    sg::Ref<sg::GameObject> dragged;
    sg::Curve widthCurve = sg::Curve::Linear(0, 1);
    float bumpWidth = 2;
    float bumpHeight = 0.6f;
    float bumpDuration = 1;
    float dragSpeed = 0.05f;
    bool deferred = false;

    sg::Ref<ISplitManager> splitManager;
    sg::Ref<ISplitManager_Earthquake3d> earthquake;
    sg::Ref<IBreakObManager> breakManager;

    void Fields(sg::FieldVisitor& v) override;
    void Inject(sg::Injector& in) override;
    void Update() override;
    // The operation of a key ("C", "V", "B", "E", "D"), from a key or a button.
    void Perform(sg::Key key);

    // What the showcase has done, for tests.
    int splits = 0, breaks = 0, bumps = 0;

private:
    std::shared_ptr<HandleLazyBreakOb> pending;
    bool dragging = false;
    sg::Vector2 last;
};

// A button of the showcase: a click does what its key does.
class MeshShowcaseButton : public sg::Component {
public:
    static constexpr std::string_view kTypeName = "MeshShowcaseButton";
    sg::Ref<MeshShowcase> showcase;
    std::string key;

    void Fields(sg::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;
    void OnClick();

private:
    sg::Ref<sg::Button> button;
};

// Subdivided meshes for the showcase's objects: "mesh:SubdividedCube" (a cube of side 1, 8 x 8
// quads per face), "mesh:Wall" (4 x 4 x 0.2, 16 x 16 quads per face), "mesh:Ground" (a 10 x 10
// plane of 40 x 40 quads facing up).
void RegisterShowcaseMeshes();

}  // namespace Foundation
