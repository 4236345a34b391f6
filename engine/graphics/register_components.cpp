/*
 * Registers the graphics component types with ComponentRegistry in one explicit call.
 */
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
#include "engine/graphics/sky.h"
#include "engine/graphics/trail_renderer.h"
#include "engine/graphics/virtual_camera.h"

namespace sg {

// A new component type in this folder needs its header included above and a line here, otherwise
// this call leaves it out. Base classes are not listed: TrailRenderer is registered, but Renderer,
// from which it derives, is not. The call has to run before anything looks these types up in the
// registry.
void RegisterGraphicsComponents() {
    ComponentRegistry::Register<MeshFilter>();
    ComponentRegistry::Register<MeshRenderer>();
    ComponentRegistry::Register<TrailRenderer>();
    ComponentRegistry::Register<Camera>();
    ComponentRegistry::Register<VirtualCamera>();
    ComponentRegistry::Register<ParticleSystem>();
    ComponentRegistry::Register<Animator>();
    ComponentRegistry::Register<ClipPlayer>();
    ComponentRegistry::Register<Outline>();
    ComponentRegistry::Register<OutlineShows>();
    ComponentRegistry::Register<Light>();
    ComponentRegistry::Register<Sky>();
    ComponentRegistry::Register<Swing>();
    ComponentRegistry::Register<GrowIn>();
}

}  // namespace sg
