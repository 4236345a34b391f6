#include "engine/graphics/register_components.h"

#include "engine/core/registry.h"
#include "engine/graphics/animator.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/clip_player.h"
#include "engine/graphics/light.h"
#include "engine/graphics/mesh_filter.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/motion.h"
#include "engine/graphics/outline.h"
#include "engine/graphics/particle_system.h"
#include "engine/graphics/trail_renderer.h"
#include "engine/graphics/virtual_camera.h"

namespace sg {

void RegisterGraphicsComponents() {
    ComponentRegistry::Register<MeshFilter>("MeshFilter");
    ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
    ComponentRegistry::Register<TrailRenderer>("TrailRenderer");
    ComponentRegistry::Register<Camera>("Camera");
    ComponentRegistry::Register<VirtualCamera>("VirtualCamera");
    ComponentRegistry::Register<ParticleSystem>("ParticleSystem");
    ComponentRegistry::Register<Animator>("Animator");
    ComponentRegistry::Register<ClipPlayer>("ClipPlayer");
    ComponentRegistry::Register<Outline>("Outline");
    ComponentRegistry::Register<Light>("Light");
    ComponentRegistry::Register<Swing>("Swing");
    ComponentRegistry::Register<GrowIn>("GrowIn");
}

}  // namespace sg
