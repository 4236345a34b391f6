/*
 * Tracks the enabled renderers, cameras and virtual cameras, and after the late update moves the
 * main camera and reports changes of visibility. The winning virtual camera places the main camera
 * first; then each camera's view becomes six planes, and the bounds of the watched renderers are
 * tested against them. Only renderers whose object has a visibility handler are watched, and that
 * list is rebuilt when renderers come or go or components are added. Handlers may enable and
 * disable things during the pass, so removed renderers leave null slots that are closed
 * afterwards.
 */
#include "engine/graphics/graphics_system.h"

#include <cmath>

#include "engine/graphics/camera.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/virtual_camera.h"
#include "engine/graphics/visibility_handler.h"

namespace sg {

namespace {

using Frustum = GraphicsSystem::Frustum;

// Dot(normal, x) + offset is the signed distance of x from the plane, positive on the side the
// normal points to. Normal (0, 0, 1) through (0, 0, 0.3) gives offset -0.3, so a point at z = 2
// lies at 1.7.
void SetPlane(Frustum& f, int i, Vector3 normal, Vector3 point) {
    const Vector3 n = normal.normalized();
    f.normal[i] = n;
    f.offset[i] = -Vector3::Dot(n, point);
}

// All six normals point into the view: near, far, left, right, lower, upper.
void ViewOf(const Camera& cam, Frustum& out) {
    const Transform* t = cam.transform();
    const Vector3 p = t->position();
    const Quaternion r = t->rotation();
    const Vector3 f = r * Vector3::forward();
    SetPlane(out, 0, f, p + f * cam.nearClipPlane);
    SetPlane(out, 1, -f, p + f * cam.farClipPlane);
    // The view's edges on either side of its axis: a lens shift moves both edges of an axis the
    // same way (the left and lower ones by 1 + 2 * shift, the right and upper ones by 1 - 2 * shift).
    const float left = 1.0f + 2.0f * cam.lensShift.x, right = 1.0f - 2.0f * cam.lensShift.x;
    // A lensShift.y of -0.05 gives lower 0.9 and upper 1.1: the view reaches less far down and
    // farther up, so the picture sits lower on the screen.
    const float lower = 1.0f + 2.0f * cam.lensShift.y, upper = 1.0f - 2.0f * cam.lensShift.y;
    if (cam.orthographic) {
        const float h = cam.orthographicSize, w = h * cam.aspect();
        const Vector3 rightAxis = r * Vector3::right(), up = r * Vector3::up();
        // The sides run parallel to the axis, so each is set off from the camera's position: size
        // 5 at aspect 2 puts the left and right planes 10 units out.
        SetPlane(out, 2, rightAxis, p - rightAxis * (w * left));
        SetPlane(out, 3, -rightAxis, p + rightAxis * (w * right));
        SetPlane(out, 4, up, p - up * (h * lower));
        SetPlane(out, 5, -up, p + up * (h * upper));
        return;
    }
    const float tanV = std::tan(cam.fieldOfView * 0.5f * Mathf::Deg2Rad);
    const float tanH = tanV * cam.aspect();
    // The four sides pass through the camera itself. With tanH = 1 and no shift, the left normal
    // (1, 0, 1) takes the local point (-2, 0, 3) to -2 + 3 = 1 before normalizing, which is
    // inside.
    SetPlane(out, 2, r * Vector3(1, 0, tanH * left), p);
    SetPlane(out, 3, r * Vector3(-1, 0, tanH * right), p);
    SetPlane(out, 4, r * Vector3(0, 1, tanV * lower), p);
    SetPlane(out, 5, r * Vector3(0, -1, tanV * upper), p);
}

// A box is refused only when it lies wholly behind one plane. One that is outside near a corner of
// the view, yet behind no single plane, still counts as seen, and so does one that just touches.
bool Intersects(const Frustum& f, const Bounds& b) {
    for (int i = 0; i < 6; ++i) {
        const Vector3 n = f.normal[i];
        // The box corner farthest along the plane's normal.
        const Vector3 corner(b.center.x + (n.x >= 0 ? b.extents.x : -b.extents.x),
                             b.center.y + (n.y >= 0 ? b.extents.y : -b.extents.y),
                             b.center.z + (n.z >= 0 ? b.extents.z : -b.extents.z));
        if (Vector3::Dot(n, corner) + f.offset[i] < 0) return false;
    }
    return true;
}

// A disabled handler counts too. Notify skips it while it is off, so switching it on needs no new
// watched list.
bool HasHandler(const GameObject& object) {
    for (const auto& c : object.Components())
        if (c && !c->IsDestroyPending() && ComponentAs<const IVisibilityHandler>(c.get())) return true;
    return false;
}

void Notify(GameObject& object, bool visible) {
    const auto& comps = object.Components();
    // By index: a handler may add components.
    for (std::size_t k = 0; k < comps.size(); ++k) {
        Component* c = comps[k].get();
        // Checked for each component just before its call, because an earlier handler may have
        // disabled or destroyed it.
        if (!c || c->IsDestroyPending() || !c->isActiveAndEnabled()) continue;
        if (auto* h = ComponentAs<IVisibilityHandler>(c)) {
            if (visible)
                h->OnBecameVisible();
            else
                h->OnBecameInvisible();
        }
    }
}

}  // namespace

// Cameras are appended when enabled and erased without reordering, so the first match is the one
// enabled earliest.
Camera* GraphicsSystem::MainCamera() const {
    for (Camera* c : cameras)
        if (c->gameObject()->CompareTag("MainCamera")) return c;
    return cameras.empty() ? nullptr : cameras.front();
}

// The highest priority wins, and among equals the one enabled last: priorities 10, 10 and 5 with
// orders 1, 2 and 3 pick the second.
VirtualCamera* GraphicsSystem::ActiveVirtualCamera() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : virtualCameras)
        if (!best || v->priority > best->priority ||
            (v->priority == best->priority && v->enableOrder > best->enableOrder))
            best = v;
    return best;
}

void GraphicsSystem::Add(Renderer* r) {
    if (r->systemIndex >= 0) return;
    r->visible = false;
    r->watched = false;
    // Lets FindWatched tell whether a pass has run since the renderer was enabled.
    r->enabledAtPass = passes;
    r->systemIndex = static_cast<int>(renderers.size());
    renderers.push_back(r);
    watchedDirty = true;
}

void GraphicsSystem::Remove(Renderer* r) {
    if (r->systemIndex < 0) return;
    // The slot is blanked, not erased, so the indices of the other renderers stay right until
    // CompactRenderers rewrites them.
    renderers[static_cast<std::size_t>(r->systemIndex)] = nullptr;
    r->systemIndex = -1;
    if (r->watched) {
        for (Renderer*& w : watched)
            if (w == r) w = nullptr;
        r->watched = false;
    }
    renderersDirty = true;
    watchedDirty = true;
    if (!inPass) CompactRenderers();
}

bool GraphicsSystem::InView(const Renderer& r) const {
    const int layer = r.gameObject()->layer;
    bool any = false;
    for (const Frustum& f : frusta)
        if (f.layers.Contains(layer)) {
            any = true;
            break;
        }
    if (!any) return false;
    // Bounds are asked for only once some view is known to draw the layer.
    const Bounds b = r.bounds();
    for (const Frustum& f : frusta)
        if (f.layers.Contains(layer) && Intersects(f, b)) return true;
    return false;
}

void GraphicsSystem::FindWatched() {
    watched.clear();  // keeps its room
    for (Renderer* r : renderers) {
        if (!r) continue;
        const bool has = HasHandler(*r->gameObject());
        // A renderer enabled at pass 7 and found here while `passes` is still 7 starts unseen. If
        // its handler is added only at pass 9, it takes its state from the last views, so being in
        // view already is not reported as a change.
        if (has && !r->watched) {
            // Newly watched: what the last pass's views held, unless no pass has run since the
            // renderer was enabled (then it starts unseen and reports its first view).
            r->visible = r->enabledAtPass != passes && InView(*r);
        }
        r->watched = has;
        if (has) watched.push_back(r);
    }
    watchedDirty = false;
    // Components that handlers add during a pass raise the count above this, so the next pass
    // searches again.
    additionsSeen = Scene::ComponentAdditions();
}

// Keeps the order and renumbers: [A, null, C] becomes [A, C], and C's index goes from 2 to 1. `w`
// never passes `i`, so no unread slot is overwritten.
void GraphicsSystem::CompactRenderers() {
    if (!renderersDirty) return;
    std::size_t w = 0;
    for (std::size_t i = 0; i < renderers.size(); ++i)
        if (Renderer* r = renderers[i]) {
            r->systemIndex = static_cast<int>(w);
            renderers[w++] = r;
        }
    renderers.resize(w);
    renderersDirty = false;
}

template <class T>
void GraphicsSystem::AddTo(std::vector<T*>& list, T* item) {
    if (item->systemIndex >= 0) return;
    item->systemIndex = static_cast<int>(list.size());
    list.push_back(item);
}

// Closes the gap at once, unlike the renderers' list: the visibility pass works from copied views
// and does not walk the cameras while handlers run. The item must be in this very list, since its
// index is used unchecked.
template <class T>
void GraphicsSystem::EraseFrom(std::vector<T*>& list, T* item) {
    if (item->systemIndex < 0) return;
    list.erase(list.begin() + item->systemIndex);
    for (std::size_t i = static_cast<std::size_t>(item->systemIndex); i < list.size(); ++i)
        list[i]->systemIndex = static_cast<int>(i);
    item->systemIndex = -1;
}

void GraphicsSystem::Add(Camera* c) {
    AddTo(cameras, c);
}
void GraphicsSystem::Remove(Camera* c) {
    EraseFrom(cameras, c);
}
void GraphicsSystem::Add(VirtualCamera* v) {
    // Stamped before AddTo looks whether it is listed, so adding a listed one again still makes it
    // the newest.
    v->enableOrder = ++enableSequence;
    AddTo(virtualCameras, v);
}
void GraphicsSystem::Remove(VirtualCamera* v) {
    EraseFrom(virtualCameras, v);
}

// The camera moves first, so that visibility is judged from this frame's position and not the last
// one's.
void GraphicsSystem::AfterLateUpdate(Engine& engine) {
    DriveMainCamera(engine);
    UpdateVisibility(engine);
}

void GraphicsSystem::DriveMainCamera(Engine& engine) {
    VirtualCamera* v = ActiveVirtualCamera();
    if (!v) return;
    Vector3 p;
    Quaternion q;
    // Runs even when there is no main camera to move, so the virtual camera still gets its time
    // step.
    v->Place(engine.time().deltaTime, p, q);
    if (Camera* cam = MainCamera()) {
        Transform* t = cam->transform();
        // On a shared object, writing the result would move the virtual camera itself.
        if (t != v->transform()) {
            t->SetPosition(p);
            t->SetRotation(q);
        }
    }
}

void GraphicsSystem::UpdateVisibility(Engine&) {
    // Before the views are taken again: a renderer watched from now on starts from the last ones.
    if (watchedDirty || additionsSeen != Scene::ComponentAdditions()) FindWatched();
    // Must follow FindWatched, which compares `enabledAtPass` with the number of passes already
    // run.
    ++passes;
    frusta.resize(cameras.size());  // grows with the cameras, then reused
    for (std::size_t c = 0; c < cameras.size(); ++c) {
        ViewOf(*cameras[c], frusta[c]);
        frusta[c].layers = cameras[c]->cullingMask;
    }
    inPass = true;
    // A destructor, so that `inPass` is cleared and the null slots are closed even when a handler
    // throws.
    struct Exit {
        GraphicsSystem* s;
        ~Exit() {
            s->inPass = false;
            s->CompactRenderers();
        }
    } exit{this};
    // Remove only blanks slots of `watched`, and Add leaves it alone, so this count stays valid
    // while handlers switch renderers on and off.
    const std::size_t n = watched.size();
    for (std::size_t i = 0; i < n; ++i) {
        Renderer* r = watched[i];
        if (!r) continue;
        const Bounds b = r->bounds();
        const int layer = r->gameObject()->layer;
        bool now = false;
        // The views were taken before the pass: a handler that switches a camera off changes
        // what the next pass sees.
        for (const Frustum& f : frusta)
            if (f.layers.Contains(layer) && Intersects(f, b)) {
                now = true;
                break;
            }
        if (now == r->visible) continue;
        // Stored before the call: a handler that disables and re-enables this renderer has its
        // state reset by Add, and a later write would undo that.
        r->visible = now;
        Notify(*r->gameObject(), now);
    }
}

}  // namespace sg
