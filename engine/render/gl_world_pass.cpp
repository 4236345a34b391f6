/*
 * Draws the 3D scene of one camera into the current target. DrawCamera sets the camera state,
 * gathers draw items and instances, uploads them sorted, then draws opaque meshes, background,
 * outlines, canvases and blended items in that order. The item lists, the instance buffer and the
 * camera vectors are shared members, so each step relies on the ones before it. GatherLights has
 * to run earlier, since the frame uniforms and the background read the lights and sky it stores.
 */
#include <algorithm>

#include "engine/graphics/camera.h"
#include "engine/graphics/graphics_system.h"
#include "engine/graphics/light.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/mesh_filter.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/sky.h"
#include "engine/graphics/trail_renderer.h"
#include "engine/render/gl_renderer_parts.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"

namespace sg {

using render_detail::MakeInstance;

namespace {
// Scales the colour channels alone and sets alpha to 1; the result may exceed 1.
Color Scaled(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, 1};
}
}  // namespace

void GlRenderer::GatherLights(Engine& engine) {
    // Without lights of their own, a warm key from the upper left front, a cool fill from the
    // other side and a pale rim.
    keyDirection = Vector3{0.3f, -0.6f, 0.75f}.normalized();
    keyColor = Color{0.80f, 0.76f, 0.68f, 1};
    fillDirection = Vector3{-0.6f, -0.1f, 0.8f}.normalized();
    fillColor = Color{0.16f, 0.19f, 0.26f, 1};
    rimColor = Color{0.22f, 0.23f, 0.26f, 1};
    // The defaults are replaced role by role: a scene with just a key light keeps the standard
    // fill and rim. The first active directional light of a role wins and later ones are ignored.
    bool key = false, fill = false, rim = false;
    GraphicsSystem& graphics = GraphicsSystem::Of(engine);
    for (Light* l : graphics.lights) {
        if (!l->isActiveAndEnabled() || l->type != Light::Type::Directional) continue;
        const Color c = Scaled(l->color, l->intensity);
        const Vector3 dir = l->transform()->forward().normalized();
        if (l->role == Light::Role::Key && !key) {
            keyDirection = dir;
            keyColor = c;
            key = true;
        } else if (l->role == Light::Role::Fill && !fill) {
            fillDirection = dir;
            fillColor = c;
            fill = true;
        } else if (l->role == Light::Role::Rim && !rim) {
            // The rim takes a colour alone; its light's direction is not used.
            rimColor = c;
            rim = true;
        }
    }
    // The first active sky wins. Without one the ambient comes from the options, and
    // DrawBackground derives zenith and horizon from the camera's background colour.
    hasSky = false;
    ambient = options.ambient;
    for (Sky* sky : graphics.skies) {
        if (!sky->isActiveAndEnabled()) continue;
        hasSky = true;
        ambient = sky->ambient;
        zenith = sky->zenith;
        horizon = sky->horizon;
        horizonHeight = sky->horizonHeight;
        break;
    }
    // Faces turned to the ground get less of the sky.
    groundAmbient = Scaled(ambient, 0.6f);
}

void GlRenderer::DrawBackground(const Camera& camera) {
    if (!hasSky) {
        // A soft gradient of the camera's background colour.
        const Color bg = camera.backgroundColor;
        // Amounts to 1.18 times the value, capped at 1: 0.5 becomes 0.59 above, while the horizon
        // below gets 0.43.
        auto lift = [](float v) { return std::min(1.0f, v * 1.08f + 0.10f * v); };
        zenith = Color{lift(bg.r), lift(bg.g), lift(bg.b), 1};
        horizon = Scaled(bg, 0.86f);
        horizonHeight = 0.0f;
    }
    // Drawn after the opaque meshes, at the far plane and only where nothing nearer was drawn:
    // the pixels the tree covers are not shaded twice.
    glEnable(GL_DEPTH_TEST);
    // The background lies at the very depth the buffer was cleared to, so GL_LESS would reject it
    // everywhere.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glUseProgram(backgroundProgram->id);
    glUniform3f(backgroundProgram->zenith, zenith.r, zenith.g, zenith.b);
    glUniform3f(backgroundProgram->horizon, horizon.r, horizon.g, horizon.b);
    glUniform1f(backgroundProgram->horizonHeight, horizonHeight);
    // The single triangle reads no vertex buffer, but a core profile context still wants a vertex
    // array bound to draw.
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++frameStats.drawCalls;
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
}

// `first` marks the camera that paints the background. The colour buffer is not cleared here, so a
// later camera draws over the picture of the earlier ones with a fresh depth buffer.
void GlRenderer::DrawCamera(Engine& engine, Camera& camera, bool first) {
    const Matrix4x4 view = camera.worldToCameraMatrix();
    const Matrix4x4 projection = camera.projectionMatrix();
    // Set before collecting: AddMeshRenderer measures depth with the camera's position and
    // forward, and SetFrameUniforms sends the matrix.
    viewProjection = projection * view;
    const Transform* t = camera.transform();
    cameraPosition = t->position();
    cameraForward = t->forward();
    cameraRight = t->right();
    cameraUp = t->up();

    render_detail::ClearDepthToFar(glsl);
    glClearStencil(0);
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    CollectWorld(engine, camera);
    UploadInstances();
    DrawOpaque();
    if (first) DrawBackground(camera);
    DrawOutlines(engine, camera);

    // Canvases seen through this camera, at their plane distance (behind what is nearer).
    BeginUi();
    bool any = false;
    for (Canvas* canvas : UiSystem::Of(engine).RootCanvasesInDrawOrder())
        if (canvas->renderMode == Canvas::RenderMode::ScreenSpaceCamera &&
            canvas->worldCamera.get() == &camera) {
            // Projects a point straight ahead at the plane distance; the camera looks along -z.
            // Clip values of z 9 and w 10 give depth 0.9. The clamp keeps a canvas beyond the near
            // or far plane from being clipped away.
            const Vector4 clip = projection * Vector4{0, 0, -canvas->planeDistance, 1};
            const float depth = clip.w != 0 ? std::clamp(clip.z / clip.w, -1.0f, 1.0f) : 0.0f;
            CollectCanvas(*canvas, depth);
            any = true;
        }
    if (any) FlushUi(true);

    // Comes after the canvases, which wrote no depth and so hide nothing drawn here.
    DrawTransparent();
}

// The index returned counts in `instances` and holds until UploadInstances rewrites it.
int GlRenderer::AddInstance(const Instance& instance) {
    Push(instances, instance);
    return int(instances.size()) - 1;
}

void GlRenderer::CollectWorld(Engine& engine, const Camera& camera) {
    opaque.clear();
    transparent.clear();
    instances.clear();
    dynamicVertices.clear();
    for (Renderer* r : GraphicsSystem::Of(engine).Renderers()) {
        if (!r || !r->isVisible() || !r->isActiveAndEnabled()) continue;
        if (!camera.cullingMask.Contains(r->gameObject()->layer)) continue;
        if (auto* trail = dynamic_cast<TrailRenderer*>(r)) {
            BuildTrail(*trail);
            continue;
        }
        if (auto* meshRenderer = dynamic_cast<MeshRenderer*>(r)) AddMeshRenderer(*meshRenderer);
    }
    BuildParticles(engine, camera);
}

// Makes one draw item and one instance per submesh, with the same model matrix. Items are sorted
// into the opaque or the blended list by the material's blended flag, not by its shader kind.
void GlRenderer::AddMeshRenderer(MeshRenderer& r) {
    MeshFilter* filter = r.meshFilter();
    if (!filter) return;
    const std::shared_ptr<Mesh>& mesh = filter->sharedMesh();
    if (!mesh || mesh->vertexCount() == 0 || mesh->triangles().empty()) return;
    GpuMesh* gpu = Upload(mesh);
    const Matrix4x4 model = r.transform()->localToWorldMatrix();
    const auto& materials = r.sharedMaterials();
    float depth = 0;
    bool depthKnown = false;
    // A mesh without submeshes still gets one round, which draws its whole index list.
    const int subMeshes = std::max(1, mesh->subMeshCount());
    for (int s = 0; s < subMeshes; ++s) {
        DrawItem item;
        item.gpu = gpu;
        if (mesh->subMeshCount() == 0) {
            item.first = 0;
            item.count = int(mesh->triangles().size());
        } else {
            const SubMeshDescriptor& d = mesh->GetSubMesh(s);
            if (d.topology != MeshTopology::Triangles || d.indexCount == 0) continue;
            item.first = gpu->subMeshFirst[std::size_t(s)];
            item.count = d.indexCount;
        }
        // Submeshes beyond the last material reuse it: with 2 materials, submeshes 1, 2 and 3 all
        // take material 1. With no material the mesh is drawn lit, white and opaque.
        const Material* m = materials.empty()
                                ? nullptr
                                : materials[std::min<std::size_t>(std::size_t(s), materials.size() - 1)].get();
        const Material::ShaderKind kind = m ? m->shaderKind() : Material::ShaderKind::Lit;
        Shade shade = Shade::Lit;
        float variation = 0;
        switch (kind) {
            case Material::ShaderKind::Lit: break;
            case Material::ShaderKind::Varied: variation = 0.35f; break;
            case Material::ShaderKind::Unlit:
            case Material::ShaderKind::Transparent: shade = Shade::Unlit; break;
            case Material::ShaderKind::Shadow: shade = Shade::Shadow; break;
            case Material::ShaderKind::Glow: shade = Shade::Glow; break;
        }
        const bool blended = m && m->blended();
        Color color = m ? m->color() : Color::white();
        if (!blended) color.a = 1;
        item.instance = AddInstance(MakeInstance(model, shade, color, variation));
        if (blended) {
            if (!depthKnown) {
                // Distance along the view direction to the middle of the bounds, worked out once.
                // The blended submeshes of one mesh share it and so keep their own order.
                depth = Vector3::Dot(r.bounds().center - cameraPosition, cameraForward);
                depthKnown = true;
            }
            item.depth = depth;
            Push(transparent, item);
        } else {
            Push(opaque, item);
        }
    }
}

void GlRenderer::UploadInstances() {
    // Opaque draws of one mesh range side by side, so that each range is one instanced draw;
    // blended ones farthest first (items at the same depth keep the order they were gathered in).
    std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        // Which address comes first does not matter, just that equal meshes end up together for
        // DrawOpaque.
        if (a.gpu != b.gpu) return a.gpu < b.gpu;
        if (a.first != b.first) return a.first < b.first;
        return a.instance < b.instance;
    });
    // std::sort may swap equal items, so their place is written down first to break ties.
    for (std::size_t i = 0; i < transparent.size(); ++i) transparent[i].order = int(i);
    std::sort(transparent.begin(), transparent.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
    });
    // Copies the instances in draw order, so that a run of items has its instances side by side.
    // Items with instances 0, 1, 2 and meshes A, B, A sort to 0, 2, 1 and are renumbered 0, 1, 2.
    // From here on item.instance counts in `staged`, so a second call needs a new collection
    // first.
    staged.clear();
    for (auto* list : {&opaque, &transparent})
        for (DrawItem& item : *list) {
            Push(staged, instances[std::size_t(item.instance)]);
            item.instance = int(staged.size()) - 1;
        }
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    const std::size_t bytes = staged.size() * sizeof(Instance);
    if (bytes > instanceCapacity) {
        instanceCapacity = std::max(bytes, instanceCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity), nullptr, GL_STREAM_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), staged.data());
}

void GlRenderer::SetFrameUniforms(const Program& p) {
    glUseProgram(p.id);
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, viewProjection.m);
    glUniform3f(p.keyDir, keyDirection.x, keyDirection.y, keyDirection.z);
    glUniform3f(p.keyColor, keyColor.r, keyColor.g, keyColor.b);
    glUniform3f(p.fillDir, fillDirection.x, fillDirection.y, fillDirection.z);
    glUniform3f(p.fillColor, fillColor.r, fillColor.g, fillColor.b);
    glUniform3f(p.rimColor, rimColor.r, rimColor.g, rimColor.b);
    glUniform3f(p.ambient, ambient.r, ambient.g, ambient.b);
    glUniform3f(p.groundAmbient, groundAmbient.r, groundAmbient.g, groundAmbient.b);
    glUniform3f(p.cameraPos, cameraPosition.x, cameraPosition.y, cameraPosition.z);
    // Haze takes the horizon's colour, so far things melt into the sky; without a sky its start is
    // moved out to a million units.
    glUniform3f(p.fogColor, horizon.r, horizon.g, horizon.b);
    // The haze starts beyond the play (the tree stands about 18 units away) and thickens slowly.
    glUniform2f(p.fog, hasSky ? 28.0f : 1e6f, 1.0f / 90.0f);
}

// Reads the mesh range from the first item alone. The caller must pass at least one item, all of
// the same range and with consecutive instances in the buffer.
void GlRenderer::DrawInstanced(const DrawItem* items, std::size_t count) {
    const DrawItem& head = items[0];
    glBindVertexArray(head.gpu->vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    // OpenGL 3.3 and ES 3.0 have no draw call with a base instance, so the attributes are pointed
    // at the first instance instead. They are recorded in the bound vertex array from the bound
    // buffer, hence both binds come first.
    render_detail::PointInstanceAttributes(std::size_t(head.instance) * sizeof(Instance));
    glDrawElementsInstanced(GL_TRIANGLES, head.count, GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(std::uintptr_t(head.first) * sizeof(int)), GLsizei(count));
    ++frameStats.drawCalls;
    // 36 indices drawn 10 times count as 120 triangles.
    frameStats.triangles += head.count / 3 * int(count);
}

void GlRenderer::DrawOpaque() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    SetFrameUniforms(*worldProgram);
    // Walks the sorted list run by run: ranges A A A B B give two draws, of 3 and 2 instances.
    for (std::size_t i = 0; i < opaque.size();) {
        std::size_t j = i + 1;
        while (j < opaque.size() && opaque[j].gpu == opaque[i].gpu && opaque[j].first == opaque[i].first &&
               opaque[j].count == opaque[i].count)
            ++j;
        DrawInstanced(&opaque[i], j - i);
        i = j;
    }
}

}  // namespace sg
