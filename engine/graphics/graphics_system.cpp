#include "engine/graphics/graphics_system.h"

#include <cmath>

#include "engine/graphics/camera.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/virtual_camera.h"
#include "engine/graphics/visibility_handler.h"

namespace sg {

namespace {

struct Plane {
    Vector3 n;
    float d;  // inside where Dot(n, p) + d >= 0
};

Plane Through(Vector3 normal, Vector3 point) {
    Vector3 n = normal.normalized();
    return {n, -Vector3::Dot(n, point)};
}

// The six planes of the camera's view volume, normals inward.
void FrustumPlanes(const Camera& cam, Plane (&out)[6]) {
    const Transform* t = cam.transform();
    const Vector3 p = t->position();
    const Quaternion r = t->rotation();
    const Vector3 f = r * Vector3::forward();
    out[0] = Through(f, p + f * cam.nearClipPlane);
    out[1] = Through(-f, p + f * cam.farClipPlane);
    if (cam.orthographic) {
        const float h = cam.orthographicSize, w = h * cam.aspect();
        const Vector3 right = r * Vector3::right(), up = r * Vector3::up();
        out[2] = Through(right, p - right * w);
        out[3] = Through(-right, p + right * w);
        out[4] = Through(up, p - up * h);
        out[5] = Through(-up, p + up * h);
        return;
    }
    const float tanV = std::tan(cam.fieldOfView * 0.5f * Mathf::Deg2Rad);
    const float tanH = tanV * cam.aspect();
    out[2] = Through(r * Vector3(1, 0, tanH), p);
    out[3] = Through(r * Vector3(-1, 0, tanH), p);
    out[4] = Through(r * Vector3(0, 1, tanV), p);
    out[5] = Through(r * Vector3(0, -1, tanV), p);
}

bool Intersects(const Plane (&planes)[6], const Bounds& b) {
    for (const Plane& pl : planes) {
        // The box corner farthest along the plane's normal.
        Vector3 corner(b.center.x + (pl.n.x >= 0 ? b.extents.x : -b.extents.x),
                       b.center.y + (pl.n.y >= 0 ? b.extents.y : -b.extents.y),
                       b.center.z + (pl.n.z >= 0 ? b.extents.z : -b.extents.z));
        if (Vector3::Dot(pl.n, corner) + pl.d < 0) return false;
    }
    return true;
}

void Notify(GameObject& object, bool visible) {
    const auto& comps = object.Components();
    // By index: a handler may add components.
    for (std::size_t k = 0; k < comps.size(); ++k) {
        Component* c = comps[k].get();
        if (!c || c->IsDestroyPending() || !c->isActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<IVisibilityHandler*>(c)) {
            if (visible)
                h->OnBecameVisible();
            else
                h->OnBecameInvisible();
        }
    }
}

}  // namespace

Camera* GraphicsSystem::MainCamera() const {
    for (Camera* c : cameras)
        if (c->gameObject()->CompareTag("MainCamera")) return c;
    return cameras.empty() ? nullptr : cameras.front();
}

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
    r->systemIndex = static_cast<int>(renderers.size());
    renderers.push_back(r);
}

void GraphicsSystem::Remove(Renderer* r) {
    if (r->systemIndex < 0) return;
    renderers[static_cast<std::size_t>(r->systemIndex)] = nullptr;
    r->systemIndex = -1;
    renderersDirty = true;
    if (!inPass) CompactRenderers();
}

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
    v->enableOrder = ++enableSequence;
    AddTo(virtualCameras, v);
}
void GraphicsSystem::Remove(VirtualCamera* v) {
    EraseFrom(virtualCameras, v);
}

void GraphicsSystem::AfterLateUpdate(Engine& engine) {
    DriveMainCamera(engine);
    UpdateVisibility(engine);
}

void GraphicsSystem::DriveMainCamera(Engine& engine) {
    VirtualCamera* v = ActiveVirtualCamera();
    if (!v) return;
    Vector3 p;
    Quaternion q;
    v->Place(engine.time().deltaTime, p, q);
    if (Camera* cam = MainCamera()) {
        Transform* t = cam->transform();
        if (t != v->transform()) {
            t->SetPosition(p);
            t->SetRotation(q);
        }
    }
}

void GraphicsSystem::UpdateVisibility(Engine&) {
    Camera* cam = MainCamera();
    Plane planes[6];
    if (cam) FrustumPlanes(*cam, planes);
    inPass = true;
    struct Exit {
        GraphicsSystem* s;
        ~Exit() {
            s->inPass = false;
            s->CompactRenderers();
        }
    } exit{this};
    const std::size_t n = renderers.size();
    for (std::size_t i = 0; i < n; ++i) {
        Renderer* r = renderers[i];
        if (!r) continue;
        const bool now = cam && Intersects(planes, r->bounds());
        if (now == r->visible) continue;
        r->visible = now;
        Notify(*r->gameObject(), now);
    }
}

}  // namespace sg
