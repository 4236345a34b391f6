#pragma once
// The graphics side of the frame. Keeps the enabled cameras, renderers and virtual cameras; after
// the late callbacks it lets the active virtual camera place the main camera, then tests the
// world bounds of the enabled renderers whose objects have IVisibilityHandler components against
// the views of the enabled cameras (a renderer is visible while at least one camera sees it) and
// tells those components when the renderer came into or left every view. Other renderers are
// tested when asked (Renderer::isVisible, InView), against the views the pass took.
// The pass allocates nothing; its lists grow only when objects are enabled.
#include <cstdint>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/fields.h"
#include "engine/graphics/enabled_list.h"

namespace sg {

class Camera;
class Light;
class Outline;
class ParticleSystem;
class Renderer;
class Sky;
class VirtualCamera;

class GraphicsSystem : public EngineSystem {
public:
    // The six planes of one camera's view volume, normals inward: inside where
    // Dot(normal, p) + offset >= 0 for all six.
    struct Frustum {
        Vector3 normal[6];
        float offset[6];
        LayerMask layers;  // the camera's culling mask
    };
    // The engine's graphics system.
    static GraphicsSystem& Of(Engine& engine) { return engine.System<GraphicsSystem>(); }

    Camera* MainCamera() const;
    // Enabled cameras and renderers in the order they were enabled (a renderer disabled during
    // the pass reads as nullptr until the pass ends).
    const std::vector<Camera*>& Cameras() const { return cameras; }
    const std::vector<Renderer*>& Renderers() const { return renderers; }
    // The virtual camera that drives the main camera: the highest priority, then the latest enabled.
    VirtualCamera* ActiveVirtualCamera() const;
    // The enabled lights, particle systems, outlines and skies, which the renderer draws from
    // (each adds itself when enabled and leaves when disabled).
    EnabledList<Light> lights;
    EnabledList<ParticleSystem> particleSystems;
    EnabledList<Outline> outlines;
    EnabledList<Sky> skies;

    // The renderer's world bounds are in the view of a camera of the last pass that shows its layer.
    bool InView(const Renderer& r) const;

    void AfterLateUpdate(Engine& engine) override;
    // The two steps of AfterLateUpdate.
    void DriveMainCamera(Engine& engine);
    void UpdateVisibility(Engine& engine);

private:
    friend class Renderer;
    friend class Camera;
    friend class VirtualCamera;
    void Add(Renderer* r);
    void Remove(Renderer* r);
    void Add(Camera* c);
    void Remove(Camera* c);
    void Add(VirtualCamera* v);
    void Remove(VirtualCamera* v);
    void CompactRenderers();
    // The renderers whose objects have a visibility handler, found again after renderers or
    // components came (a handler that goes is skipped when told).
    void FindWatched();
    template <class T>
    static void AddTo(std::vector<T*>& list, T* item);
    template <class T>
    static void EraseFrom(std::vector<T*>& list, T* item);

    std::vector<Frustum> frusta;  // one per enabled camera, reused every pass
    std::vector<Camera*> cameras;
    static std::vector<Renderer*> Reserved(std::size_t n) {
        std::vector<Renderer*> v;
        v.reserve(n);
        return v;
    }
    std::vector<Renderer*> renderers = Reserved(1024);  // a busy level's renderers, room made once
    std::vector<VirtualCamera*> virtualCameras;
    std::vector<Renderer*> watched = Reserved(64);
    bool watchedDirty = true;
    std::uint64_t additionsSeen = 0;  // Scene::ComponentAdditions at the last FindWatched
    std::uint64_t passes = 0;
    std::uint64_t enableSequence = 0;
    bool inPass = false;
    bool renderersDirty = false;
};
// Every engine has one from its construction on (the order: SystemOrder in engine/core/engine.h).
inline const bool graphicsSystemDeclared = DeclareSystem<GraphicsSystem>(SystemOrder::Graphics);

}  // namespace sg
