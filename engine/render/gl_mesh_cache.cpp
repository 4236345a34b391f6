/*
 * Keeps a GPU copy of each mesh, keyed by the mesh's address, and defines the attribute layout the
 * draws share: 0 to 2 are position, normal and texture coordinates, 3 is the vertex colour, 4 to
 * 11 the instance. Upload creates or refreshes a copy and stamps it with the frame number, while
 * Cached only looks one up. MakeInstance packs the instance record, which reaches the shader
 * either through PointInstanceAttributes (from a buffer) or ConstantInstance (one draw's
 * constants).
 */
#include <algorithm>

#include "engine/graphics/mesh.h"
#include "engine/render/gl_renderer_parts.h"

namespace sg {

namespace render_detail {

// Sets the value later clears use and clears nothing itself. ES has only the float call, while a
// 3.3 core context is only sure to have the double one.
void ClearDepthToFar([[maybe_unused]] GlslDialect dialect) {
#if defined(__EMSCRIPTEN__)
    glClearDepthf(1.0f);
#else
    if (dialect == GlslDialect::Es300)
        glClearDepthf(1.0f);
    else
        glClearDepth(1.0);
#endif
}

// Normals need the inverse transpose to stay perpendicular under uneven scale: a scale of (2, 1,
// 1) halves a normal's x instead of doubling it. Each column is padded to four floats, with 0 in
// the fourth.
void NormalColumns(const Matrix4x4& model, float (&out)[12]) {
    // transpose(inverse): column c of the result is row c of the inverse.
    const Matrix4x4 inv = model.inverse();
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r) out[c * 4 + r] = inv.At(c, r);
        out[c * 4 + 3] = 0;
    }
}

// Eight vec4s from attribute 4 on: four of the model matrix, three of the normal matrix, one
// colour, so Instance must keep that order without gaps. The target vertex array and the instance
// buffer must be bound, as each pointer records the buffer bound at the call. With offset 256,
// attribute 8 starts at 256 + 4 * 16 = 320.
void PointInstanceAttributes(std::size_t offset) {
    const auto stride = GLsizei(sizeof(GlRenderer::Instance));
    for (unsigned k = 0; k < 8; ++k)
        glVertexAttribPointer(4 + k, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offset + k * 4 * sizeof(float)));
}

// These values belong to the context, not the vertex array, and are read only where the bound
// array has attributes 4 to 11 disabled.
void ConstantInstance(const GlRenderer::Instance& instance) {
    for (unsigned k = 0; k < 4; ++k) glVertexAttrib4fv(4 + k, instance.model + k * 4);
    for (unsigned k = 0; k < 3; ++k) glVertexAttrib4fv(8 + k, instance.normal + k * 4);
    glVertexAttrib4fv(11, instance.color);
}

GlRenderer::Instance MakeInstance(const Matrix4x4& model, Shade shade, Color color, float variation) {
    GlRenderer::Instance i;
    std::copy_n(model.m, 16, i.model);
    NormalColumns(model, i.normal);
    // The spare fourth floats of the first two normal columns carry the shade and the variation,
    // so NormalColumns must run first or its zeros would erase them.
    i.normal[3] = float(int(shade));
    i.normal[7] = variation;
    i.color[0] = color.r;
    i.color[1] = color.g;
    i.color[2] = color.b;
    i.color[3] = color.a;
    return i;
}

}  // namespace render_detail

// Checks neither version nor whether the mesh still exists; null when nothing was uploaded for
// this address.
GlRenderer::GpuMesh* GlRenderer::Cached(const Mesh* mesh) {
    auto found = meshes.find(mesh);
    return found == meshes.end() ? nullptr : found->second.get();
}

GlRenderer::GpuMesh* GlRenderer::Upload(const std::shared_ptr<Mesh>& mesh) {
    auto it = meshes.find(mesh.get());
    GpuMesh* gpu = it == meshes.end() ? nullptr : it->second.get();
    // An address can be reused after a mesh is destroyed, even at the same version number.
    // Comparing the locked weak pointer tells the new mesh from the old, and its data then
    // replaces the old in the same buffers.
    const bool sameAsset = gpu && gpu->mesh.lock() == mesh;
    if (gpu && sameAsset && gpu->version == mesh->version()) {
        gpu->lastFrame = frameNumber;
        return gpu;
    }
    if (!gpu) {
        auto made = std::make_unique<GpuMesh>();
        gpu = made.get();
        meshes[mesh.get()] = std::move(made);
        Grew();
        glGenVertexArrays(1, &gpu->vao);
        glGenBuffers(1, &gpu->vbo);
        glGenBuffers(1, &gpu->ibo);
        glBindVertexArray(gpu->vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu->vbo);
        // The vertex array remembers this index buffer binding, so draws need only bind the array.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu->ibo);
        const GLsizei stride = 8 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
        // Meshes bring no vertex colours here; with the array off the shader reads the constant
        // white.
        glDisableVertexAttribArray(3);
        glVertexAttrib4f(3, 1, 1, 1, 1);
        // Attributes 4 to 11 must point into the instance buffer, not the vertex buffer bound
        // until now. Divisor 1 makes them advance per instance.
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        for (unsigned a = 4; a < 12; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        render_detail::PointInstanceAttributes(0);
    }
    gpu->mesh = mesh;
    gpu->version = mesh->version();
    gpu->lastFrame = frameNumber;
    const auto& v = mesh->vertices();
    const auto& n = mesh->normals();
    const auto& uv = mesh->uv();
    if (uploadScratch.capacity() < v.size() * 8) Grew();
    uploadScratch.resize(v.size() * 8);
    for (std::size_t i = 0; i < v.size(); ++i) {
        float* o = &uploadScratch[i * 8];
        o[0] = v[i].x;
        o[1] = v[i].y;
        o[2] = v[i].z;
        // Normals and texture coordinates may be fewer than the vertices: with 4 vertices and 2
        // normals, the last two get (0, 0, -1).
        const Vector3 ni = i < n.size() ? n[i] : Vector3{0, 0, -1};
        o[3] = ni.x;
        o[4] = ni.y;
        o[5] = ni.z;
        const Vector2 ti = i < uv.size() ? uv[i] : Vector2{0, 0};
        o[6] = ti.x;
        o[7] = ti.y;
    }
    // The array must be bound again when refreshing an existing copy, because the index upload
    // below goes to whichever index buffer the bound array holds.
    glBindVertexArray(gpu->vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu->vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(uploadScratch.size() * sizeof(float)), uploadScratch.data(),
                 GL_STATIC_DRAW);
    // Each sub-mesh's indices with its baseVertex added (OpenGL ES 3.0 and WebGL 2 have no
    // base-vertex draws). Ranges that overlap, or share indices under different base vertices,
    // each get their own copy.
    const auto& indices = mesh->triangles();
    const std::size_t subMeshes = std::size_t(mesh->subMeshCount());
    if (gpu->subMeshFirst.capacity() < subMeshes) Grew();
    // -1 stays for a sub-mesh that is not made of triangles. Sub-meshes of 6 triangle indices,
    // some lines and 3 triangle indices give 0, -1, 6 and an indexCount of 9.
    gpu->subMeshFirst.assign(subMeshes, -1);
    uploadIndices.clear();
    // A mesh without sub-meshes uploads its index list unchanged.
    if (subMeshes == 0) {
        if (uploadIndices.capacity() < indices.size()) Grew();
        uploadIndices.assign(indices.begin(), indices.end());
    }
    for (std::size_t s = 0; s < subMeshes; ++s) {
        const SubMeshDescriptor& d = mesh->GetSubMesh(int(s));
        if (d.topology != MeshTopology::Triangles) continue;
        gpu->subMeshFirst[s] = int(uploadIndices.size());
        if (uploadIndices.capacity() < uploadIndices.size() + std::size_t(d.indexCount)) Grew();
        for (int i = d.indexStart; i < d.indexStart + d.indexCount; ++i)
            uploadIndices.push_back(indices[std::size_t(i)] + d.baseVertex);
    }
    gpu->indexCount = int(uploadIndices.size());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(uploadIndices.size() * sizeof(int)),
                 uploadIndices.data(), GL_STATIC_DRAW);
    // Unbound so that a later index buffer binding cannot alter this mesh's array.
    glBindVertexArray(0);
    ++frameStats.meshUploads;
    return gpu;
}


}  // namespace sg
