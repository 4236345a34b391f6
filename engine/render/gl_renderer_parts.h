#pragma once
// The renderer's own pieces, shared by its source files (gl_renderer.cpp: set-up, the frame and
// read-back; gl_shaders.cpp: the programs; gl_mesh_cache.cpp: meshes on the GPU;
// gl_world_pass.cpp: the meshes of a camera's view; gl_effects_pass.cpp: the blended things,
// trails, particles and outlines; gl_ui_batch.cpp: the canvases). Not for use outside the renderer.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/gl.h"
#include "engine/render/gl_renderer.h"

namespace sg {

class Mesh;

// How an instance is shaded (the fragment shader's branches).
enum class Shade : int { Lit = 0, Unlit = 1, Shadow = 2, Glow = 3, Particle = 4 };

// One instance of a mesh: its model matrix (attributes 4-7), the inverse transpose of the
// model's upper 3x3 in the xyz of three columns (8-10) whose w carry the shade and the
// material's colour variation, and its colour (11). 32 floats: a draw of many instances reads
// them from one buffer.
struct GlRenderer::Instance {
    float model[16];
    float normal[12];
    float color[4];
};

struct GlRenderer::GpuMesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    // Where each sub-mesh's indices start in the index buffer (-1: not triangles, not drawn),
    // and how many indices the buffer holds: every triangle sub-mesh, one after another.
    std::vector<int> subMeshFirst;
    int indexCount = 0;
    std::uint32_t version = 0;
    std::weak_ptr<Mesh> mesh;
    std::uint64_t lastFrame = 0;
    ~GpuMesh() {
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ibo);
        glDeleteVertexArrays(1, &vao);
    }
};

struct GlRenderer::DrawItem {
    GpuMesh* gpu = nullptr;  // nullptr: a range of the dynamic (billboard) vertices
    int first = 0;           // index start (mesh) or first vertex (dynamic)
    int count = 0;
    int instance = 0;  // its Instance in instances
    float depth = 0;   // along the camera's forward
    int order = 0;
};

struct GlRenderer::UiVertex {
    float x, y, z;
    float u, v;
    float r, g, b, a;
    float kind;  // 0 sprite, 1 text field, 2 plain colour
};

struct GlRenderer::UiBatch {
    unsigned sprite = 0;  // texture on unit 0 (0: none yet)
    unsigned font = 0;    // texture on unit 1
    int first = 0;
    int count = 0;
};

struct GlRenderer::Program {
    unsigned id = 0;
    int viewProj = -1, color = -1, widthPx = -1, viewport = -1, model = -1, normalMatrix = -1;
    int keyDir = -1, keyColor = -1, fillDir = -1, fillColor = -1, rimColor = -1, ambient = -1,
        groundAmbient = -1, cameraPos = -1, fogColor = -1, fog = -1;
    int zenith = -1, horizon = -1, horizonHeight = -1;
    ~Program() {
        if (id) glDeleteProgram(id);
    }
};

namespace render_detail {
// glClearDepthf is OpenGL ES's (and desktop OpenGL's only from 4.1); 3.3 core has glClearDepth.
void ClearDepthToFar(GlslDialect dialect);
// The inverse transpose of the model's upper 3x3, as three columns of four floats (w left 0).
void NormalColumns(const Matrix4x4& model, float (&out)[12]);
// Points the instance attributes (4-11) of the bound vertex array at `offset` bytes into the
// bound array buffer.
void PointInstanceAttributes(std::size_t offset);
// The instance attributes' values for draws that take none from a buffer (trails, particles).
void ConstantInstance(const GlRenderer::Instance& instance);
// An instance of `model` shaded `shade` in `color` (variation: how much the material's colour
// varies over the surface, 0 none).
GlRenderer::Instance MakeInstance(const Matrix4x4& model, Shade shade, Color color, float variation = 0);
}  // namespace render_detail

}  // namespace sg
