/*
 * Turns key presses, button clicks and pointer gestures into calls on the injected split,
 * earthquake and break services, and builds the subdivided meshes the showcase works on. The
 * keyboard loop in Update and a button's click both end in Perform, so they share one switch and
 * the same counters. A pointer press either breaks the wall or begins a drag, and dragging records
 * which until the release. A deferred break also leaves its handle in pending, which the release
 * finishes and clears.
 */
#include "foundation/mesh/mesh_showcase.h"

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/graphics/assets.h"
#include "engine/graphics/camera.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/pointer.h"
#include "foundation/mesh/split_target.h"

namespace Foundation {

using sg::Vector2;
using sg::Vector3;

void MeshShowcase::Fields(sg::FieldVisitor& v) {
    v.Field("block", block);
    v.Field("wall", wall);
    v.Field("ground", ground);
    v.Field("dragged", dragged);
    v.Field("widthCurve", widthCurve);
    v.Field("bumpWidth", bumpWidth).Min(0.001f);
    v.Field("bumpHeight", bumpHeight);
    v.Field("bumpDuration", bumpDuration).Min(0.001f);
    v.Field("dragSpeed", dragSpeed);
    v.Field("deferred", deferred);
}

void MeshShowcase::Inject(sg::Injector& in) {
    in.Require(splitManager);
    in.Require(earthquake);
    in.Require(breakManager);
}

void MeshShowcase::Update() {
    const sg::Input& input = sg::Input::Of(engine());
    // Keys that go down in the same frame run in this order, so C copies the block's mesh before B
    // trims it.
    for (sg::Key key : {sg::Key::C, sg::Key::V, sg::Key::B, sg::Key::E, sg::Key::D})
        if (input.KeyDown(key)) Perform(key);

    if (input.pressedThisFrame()) {
        // A press counts as a drag until the ray proves to hit the wall, so without a camera or a
        // wall it stays one.
        dragging = true;
        last = input.position();
        sg::Camera* camera = sg::Camera::main(engine());
        sg::RaycastHit hit;
        if (camera && wall) {
            const sg::ScreenRay ray = camera->ScreenPointToRay(input.position());
            if (sg::PhysicsWorld::Of(engine()).Raycast(ray.origin, ray.direction, hit) && hit.transform() &&
                hit.transform()->gameObject() == wall.get()) {
                dragging = false;
                ++breaks;
                if (deferred)
                    pending = breakManager->BreakObject_LazyStart(*wall, hit.point);
                else
                    breakManager->BreakObject(*wall, hit.point);
            }
        }
    } else if (input.held() && dragging && dragged) {
        // Pointer x moves the object along x and pointer y along z, with its height kept: a move
        // of 10 at dragSpeed 0.05 shifts it by 0.5.
        const Vector2 d = input.position() - last;
        last = input.position();
        const Vector3 p = dragged->transform()->position();
        dragged->transform()->SetPosition(Vector3(p.x + d.x * dragSpeed, p.y, p.z + d.y * dragSpeed));
    }
    // A separate test, not an else, so a press and release within one frame still finishes the
    // break begun above.
    if (input.releasedThisFrame()) {
        dragging = false;
        if (pending) breakManager->BreakObject_LazyFinish(pending);
        pending.reset();
    }
}

void MeshShowcase::Perform(sg::Key key) {
    SplitTarget* t = block ? block->GetComponent<SplitTarget>() : nullptr;
    switch (key) {
        case sg::Key::C:
            // C and V build new pieces and leave the block's mesh as it is; B trims the block
            // itself.
            if (t && splitManager->Crush_1piece(*t, KordinataSplit::XXX, 0.25f)) ++splits;
            break;
        case sg::Key::V:
            if (t && splitManager->Crush_2piece(*t, KordinataSplit::ZZZ, -0.2f, 0.2f)) ++splits;
            break;
        case sg::Key::B:
            if (t && splitManager->Crush_3pieceMain(*t, KordinataSplit::YYY, 0.3f)) ++splits;
            break;
        case sg::Key::E:
            if (ground) {
                earthquake->NewMesh_Anim(*ground, Vector3(0, 0, 0), bumpWidth, bumpHeight, bumpDuration,
                                         widthCurve);
                ++bumps;
            }
            break;
        case sg::Key::D:
            // Affects the next press; a break already pending still finishes on release, because
            // Update tests pending there and not this flag.
            deferred = !deferred;
            break;
        default:
            break;
    }
}

void MeshShowcaseButton::Fields(sg::FieldVisitor& v) {
    v.Field("showcase", showcase);
    v.Field("key", key);
}

void MeshShowcaseButton::Awake() {
    button = gameObject()->GetComponent<sg::Button>();
    if (!button) throw sg::EngineError(Path() + ": a showcase button needs a Button on its object");
    sg::ParseKey(key);  // an unknown key name is an error here, not at the first click
    button->onClick.Add<&MeshShowcaseButton::OnClick>(this);
}

// Takes back the listener added in Awake, which is bound to this component; a later click would
// otherwise call a destroyed object.
void MeshShowcaseButton::OnDestroy() {
    if (button) button->onClick.Remove<&MeshShowcaseButton::OnClick>(this);
}

void MeshShowcaseButton::OnClick() {
    if (showcase) showcase->Perform(sg::ParseKey(key));
}

namespace {
// Each row of faces is a normal and two edge directions whose cross product is that normal, which
// makes the triangles wind outward. Faces share no vertices, so each has its own UV square: n = 8
// gives 6 x 81 = 486 vertices. n must be at least 1, as the steps divide by it.
std::shared_ptr<sg::Mesh> Box(Vector3 half, int n) {
    const Vector3 faces[6][3] = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                                 {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                                 {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}};
    std::vector<Vector3> v;
    std::vector<Vector2> uv;
    std::vector<int> t;
    for (const auto& f : faces) {
        const int base = static_cast<int>(v.size());
        for (int i = 0; i <= n; ++i)
            for (int j = 0; j <= n; ++j) {
                const float a = 2.0f * static_cast<float>(i) / static_cast<float>(n) - 1;
                const float b = 2.0f * static_cast<float>(j) / static_cast<float>(n) - 1;
                const Vector3 p = f[0] + f[1] * a + f[2] * b;
                v.emplace_back(p.x * half.x, p.y * half.y, p.z * half.z);
                uv.emplace_back(static_cast<float>(i) / static_cast<float>(n),
                                static_cast<float>(j) / static_cast<float>(n));
            }
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                // Rows are n + 1 vertices apart: with n = 8, i = 1, j = 2, p is base + 11 and its
                // neighbour in the next row is base + 20.
                const int p = base + i * (n + 1) + j;
                t.insert(t.end(), {p, p + n + 1, p + n + 2, p, p + n + 2, p + 1});
            }
    }
    auto mesh = std::make_shared<sg::Mesh>();
    mesh->SetVertices(std::move(v));
    mesh->SetUVs(std::move(uv));
    mesh->SetTriangles(t);
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

// There are n + 1 points per side: half 5 and n 40 put a vertex every 0.25, with one at the origin
// (i = j = 20).
std::shared_ptr<sg::Mesh> Ground(float half, int n) {
    std::vector<Vector3> v;
    std::vector<Vector2> uv;
    std::vector<int> t;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j) {
            const float x = -half + 2 * half * static_cast<float>(i) / static_cast<float>(n);
            const float z = -half + 2 * half * static_cast<float>(j) / static_cast<float>(n);
            v.emplace_back(x, 0, z);
            uv.emplace_back(static_cast<float>(i) / static_cast<float>(n),
                            static_cast<float>(j) / static_cast<float>(n));
        }
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const int p = i * (n + 1) + j;
            // facing up: (p, p+1, p+n+2) winds so that Cross points along +y
            t.insert(t.end(), {p, p + 1, p + n + 2, p, p + n + 2, p + n + 1});
        }
    auto mesh = std::make_shared<sg::Mesh>();
    mesh->SetVertices(std::move(v));
    mesh->SetUVs(std::move(uv));
    mesh->SetTriangles(t);
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}
}  // namespace

void RegisterShowcaseMeshes() {
    // One name stands for all three meshes, as they are registered together; a repeated call
    // builds nothing.
    if (sg::AssetLibrary::FindMesh("mesh:SubdividedCube")) return;
    sg::AssetLibrary::RegisterMesh("mesh:SubdividedCube", Box({0.5f, 0.5f, 0.5f}, 8));
    sg::AssetLibrary::RegisterMesh("mesh:Wall", Box({2, 2, 0.1f}, 16));
    sg::AssetLibrary::RegisterMesh("mesh:Ground", Ground(5, 40));
}

}  // namespace Foundation
