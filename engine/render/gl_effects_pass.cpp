/*
 * Draws what goes over a camera's opaque meshes: outline bands, trails, particles and blended
 * meshes. BuildTrail and BuildParticles append world-space vertices to the shared dynamicVertices
 * and push a DrawItem holding their range, an instance record and a view depth. DrawTransparent
 * uploads those vertices in one go and walks the transparent list, so both builders must have run
 * and the list must be sorted before it. DrawOutlines is separate: it draws meshes that are
 * already in the mesh cache twice, using the stencil to keep only the rim.
 */
#include <algorithm>

#include "engine/graphics/camera.h"
#include "engine/graphics/graphics_system.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh_filter.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/outline.h"
#include "engine/graphics/particle_system.h"
#include "engine/graphics/trail_renderer.h"
#include "engine/render/gl_renderer_parts.h"

namespace sg {

using render_detail::MakeInstance;

// Two passes over the same list: the first writes 1 to the stencil under every silhouette with
// colour writes off, the second draws the meshes widened and keeps only pixels whose stencil is
// not 1. The stencil must hold no leftover 1s on entry, or bands would be missing there.
void GlRenderer::DrawOutlines(Engine& engine, const Camera& camera) {
    // The renderers of every enabled outline's object and its children that this camera sees.
    outlined.clear();
    for (Outline* o : GraphicsSystem::Of(engine).outlines) {
        if (!o->isActiveAndEnabled()) continue;
        outlineScratch.clear();
        o->gameObject()->GetComponentsInChildren<MeshRenderer>(outlineScratch);
        for (MeshRenderer* r : outlineScratch)
            if (r->isVisible() && r->isActiveAndEnabled() && camera.cullingMask.Contains(r->gameObject()->layer))
                Push(outlined, Outlined{r, o->color, o->width});
    }
    if (outlined.empty()) return;
    // Every outlined silhouette marks the stencil; the bands are drawn where none was marked.
    glEnable(GL_STENCIL_TEST);
    // Without the depth test an outline also shows through nearer geometry, and the mark covers
    // the whole silhouette rather than its visible part.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    const Program& p = *outlineProgram;
    glUseProgram(p.id);
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, viewProjection.m);
    glUniform2f(p.viewport, float(targetWidth), float(targetHeight));
    auto drawAll = [&](bool band) {
        for (const Outlined& o : outlined) {
            const MeshFilter* filter = o.renderer->meshFilter();
            if (!filter || !filter->sharedMesh()) continue;
            // Looks up without uploading, so a mesh that has not been uploaded gets no outline.
            GpuMesh* gpu = Cached(filter->sharedMesh().get());
            if (!gpu) continue;
            const Matrix4x4 model = o.renderer->transform()->localToWorldMatrix();
            glUniformMatrix4fv(p.model, 1, GL_FALSE, model.m);
            float columns[12];
            // NormalColumns pads each column to four floats; the 3x3 uniform takes nine, so
            // elements 3, 7 and 11 are left out.
            render_detail::NormalColumns(model, columns);
            const float normal[9] = {columns[0], columns[1], columns[2], columns[4], columns[5],
                                     columns[6], columns[8], columns[9], columns[10]};
            glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, normal);
            // Width 0 marks the mesh at its own size; the band pass widens it by the outline's
            // width in pixels.
            glUniform1f(p.widthPx, band ? o.width : 0.0f);
            glUniform4f(p.color, o.color.r, o.color.g, o.color.b, 1.0f);
            glBindVertexArray(gpu->vao);
            glDrawElements(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr);
            ++frameStats.drawCalls;
            frameStats.triangles += gpu->indexCount / 3;
        }
    };
    glStencilFunc(GL_ALWAYS, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    drawAll(false);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The band pass only tests the stencil. Because it marks nothing, where the bands of two
    // objects overlap the later one in the list covers the earlier.
    glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    drawAll(true);
    glDisable(GL_STENCIL_TEST);
    glDepthMask(GL_TRUE);
}

void GlRenderer::BuildTrail(const TrailRenderer& trail) {
    if (trail.points().empty()) return;
    const auto& materials = trail.sharedMaterials();
    const Color base = materials.empty() || !materials[0] ? Color::white() : materials[0]->color();
    // Taken before BuildQuads appends, so first and count give this trail's range in the shared
    // vertex list.
    const int first = int(dynamicVertices.size());
    const std::size_t capacity = dynamicVertices.capacity();
    const int count = trail.BuildQuads(cameraForward, base, dynamicVertices);
    // A changed capacity means the append reallocated, which is reported even when no quad came
    // out.
    if (dynamicVertices.capacity() != capacity) Grew();
    if (count == 0) return;
    DrawItem item;
    item.first = first;
    item.count = count;
    // The vertices already stand in world space with their colour in them, hence the identity
    // matrix and white.
    item.instance = AddInstance(MakeInstance(Matrix4x4(), Shade::Unlit, Color::white()));
    // Distance along the view direction, not straight-line distance: with the camera at the origin
    // looking along +z, a trail at (3, 0, 5) has depth 5.
    item.depth = Vector3::Dot(trail.transform()->position() - cameraPosition, cameraForward);
    Push(transparent, item);
}

// Each system becomes one item sorted by the position of its object, so particles of two
// overlapping systems are not interleaved by depth.
void GlRenderer::BuildParticles(Engine& engine, const Camera& camera) {
    for (ParticleSystem* ps : GraphicsSystem::Of(engine).particleSystems) {
        if (!ps->isActiveAndEnabled() || ps->particleCount() == 0) continue;
        if (!camera.cullingMask.Contains(ps->gameObject()->layer)) continue;
        const int first = int(dynamicVertices.size());
        const std::size_t capacity = dynamicVertices.capacity();
        const int count = ps->BuildQuads(cameraRight, cameraUp, dynamicVertices);
        if (dynamicVertices.capacity() != capacity) Grew();
        DrawItem item;
        item.first = first;
        item.count = count;
        item.instance = AddInstance(MakeInstance(Matrix4x4(), Shade::Particle, Color::white()));
        item.depth = Vector3::Dot(ps->transform()->position() - cameraPosition, cameraForward);
        Push(transparent, item);
    }
}

void GlRenderer::DrawTransparent() {
    if (transparent.empty()) return;
    if (!dynamicVertices.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo);
        const std::size_t bytes = dynamicVertices.size() * sizeof(BillboardVertex);
        if (bytes > dynamicCapacity) {
            // Grows at least twofold so that slowly rising counts rarely reallocate: from 1000
            // bytes, a need of 1200 gives 2000 and a need of 5000 gives 5000.
            dynamicCapacity = std::max(bytes, dynamicCapacity * 2);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(dynamicCapacity), nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), dynamicVertices.data());
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Blended surfaces are hidden by opaque ones but write no depth, so they cannot cut holes in
    // each other.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 =
    // 0.75, where the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    SetFrameUniforms(*worldProgram);
    // In back-to-front order; neighbours drawing the same mesh range share one instanced draw.
    for (std::size_t i = 0; i < transparent.size();) {
        const DrawItem& item = transparent[i];
        if (!item.gpu) {
            glBindVertexArray(dynamicVao);
            // The dynamic vertex array has no instance arrays enabled, so the instance goes in as
            // constant attributes, set anew before each such draw.
            render_detail::ConstantInstance(staged[std::size_t(item.instance)]);
            glDrawArrays(GL_TRIANGLES, item.first, item.count);
            ++frameStats.drawCalls;
            frameStats.triangles += item.count / 3;
            ++i;
            continue;
        }
        // Only adjacent items merge, since joining distant ones would break the order: A A B A
        // becomes draws of 2, 1 and 1. A billboard item has no gpu and so ends a run.
        std::size_t j = i + 1;
        while (j < transparent.size() && transparent[j].gpu == item.gpu && transparent[j].first == item.first &&
               transparent[j].count == item.count)
            ++j;
        DrawInstanced(&transparent[i], j - i);
        i = j;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace sg
