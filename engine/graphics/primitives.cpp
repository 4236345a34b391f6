/*
 * Builds the basic shapes as lists of vertices, normals, UVs and indices and hands them out as
 * shared meshes. Each Make function fills a local Builder, whose Triangle() settles the winding,
 * and ends with Finish(), which turns the lists into a Mesh. Sphere and capsule share one lat-long
 * generator; the capsule then rewrites part of its indices. The public functions keep one mesh per
 * shape in a static, and ByName() tries these shapes before it asks the added sources.
 */
#include "engine/graphics/primitives.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace sg {

namespace {

// The three vertex lists stay equally long because vertices enter through Add(); idx holds triples
// of positions in them.
struct Builder {
    std::vector<Vector3> v;
    std::vector<Vector3> n;
    std::vector<Vector2> uv;
    std::vector<int> idx;

    int Add(Vector3 p, Vector3 normal, Vector2 t) {
        v.push_back(p);
        n.push_back(normal);
        uv.push_back(t);
        return static_cast<int>(v.size()) - 1;
    }
    // Adds the triangle so that it faces along `outward` (skips it when it has no area).
    void Triangle(int a, int b, int c, Vector3 outward) {
        const auto A = v[static_cast<std::size_t>(a)], B = v[static_cast<std::size_t>(b)],
                   C = v[static_cast<std::size_t>(c)];
        Vector3 f = Vector3::Cross(B - A, C - A);
        // The cross product is twice the area long, so this drops the triangles that collapse at a
        // pole, where the vertices of a ring coincide.
        if (f.sqrMagnitude() < 1e-12f) return;
        // Callers may pass the corners in either order: after the swap (b - a) x (c - a) points to
        // the side of `outward`, which needs neither unit length nor the exact normal.
        if (Vector3::Dot(f, outward) < 0) std::swap(b, c);
        idx.insert(idx.end(), {a, b, c});
    }
    // A flat quad centred at `c` with normal `normal`, half extents `hu` and `hv` along two
    // perpendicular directions.
    void Quad(Vector3 c, Vector3 normal, Vector3 hu, Vector3 hv) {
        int a = Add(c - hu - hv, normal, {0, 0});
        int b = Add(c - hu + hv, normal, {0, 1});
        int d = Add(c + hu + hv, normal, {1, 1});
        int e = Add(c + hu - hv, normal, {1, 0});
        Triangle(a, b, d, normal);
        Triangle(a, d, e, normal);
    }
    std::shared_ptr<Mesh> Finish(const char* name) {
        auto m = std::make_shared<Mesh>();
        m->name = name;
        m->SetVertices(v);
        m->SetNormals(n);
        m->SetUVs(uv);
        m->SetTriangles(idx);
        m->RecalculateBounds();
        return m;
    }
};

// Rings of a lat-long surface: ring i at polar angle theta_i, `segments` + 1 vertices each (the
// seam is doubled for the UVs). `offsetY(theta)` shifts a ring along y (for the capsule's halves).
template <class Offset>
void LatLong(Builder& b, int rings, int segments, float radius, Offset offsetY, float uvHeight) {
    // Indices start after whatever the builder already holds.
    const int first = static_cast<int>(b.v.size());
    for (int i = 0; i <= rings; ++i) {
        float theta = Mathf::PI * static_cast<float>(i) / static_cast<float>(rings);
        for (int j = 0; j <= segments; ++j) {
            float phi = 2 * Mathf::PI * static_cast<float>(j) / static_cast<float>(segments);
            Vector3 dir(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            Vector3 p = dir * radius + Vector3(0, offsetY(theta), 0);
            // With uvHeight 2, v follows the height: y = 1 gives 1 and y = -1 gives 0. With 0, v
            // falls evenly by ring number, from 1 at the top pole to 0 at the bottom.
            float vCoord = uvHeight > 0 ? 0.5f + p.y / uvHeight : 1.0f - static_cast<float>(i) / rings;
            b.Add(p, dir, {static_cast<float>(j) / segments, vCoord});
        }
    }
    const int stride = segments + 1;
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segments; ++j) {
            // c lies one ring below a. With 24 segments the stride is 25, so i = 2, j = 3 gives a
            // = 53 and c = 78 when first is 0.
            int a = first + i * stride + j, c = first + (i + 1) * stride + j;
            // The sum of two opposite corners points from the origin out through the cell, so it
            // gives the outward side only for a surface centred on the origin.
            Vector3 out = b.v[static_cast<std::size_t>(a)] + b.v[static_cast<std::size_t>(c + 1)];
            b.Triangle(a, c, c + 1, out);
            b.Triangle(a, c + 1, a + 1, out);
        }
}

std::shared_ptr<Mesh> MakeCube() {
    Builder b;
    const Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    for (int k = 0; k < 3; ++k)
        for (float s : {1.0f, -1.0f}) {
            Vector3 n = axes[k] * s;
            Vector3 hv = axes[(k + 1) % 3] * 0.5f;
            // Derived from n and hv, so it is perpendicular to both: for k = 0, s = 1, n is (1, 0,
            // 0), hv (0, 0.5, 0) and hu (0, 0, 0.5). Each face has four vertices of its own, which
            // keeps the normals flat up to the edges.
            Vector3 hu = Vector3::Cross(n, hv);
            b.Quad(n * 0.5f, n, hu, hv);
        }
    return b.Finish("primitive:Cube");
}

std::shared_ptr<Mesh> MakeSphere() {
    Builder b;
    LatLong(
        b, 16, 24, 0.5f, [](float) { return 0.0f; }, 0);
    return b.Finish("primitive:Sphere");
}

std::shared_ptr<Mesh> MakeCapsule() {
    Builder b;
    // An even ring count puts the equator on a ring, where the two halves are pulled apart.
    const int rings = 16;
    const int first = 0;
    // Rings 0 to 8 move up by 0.5 and rings 9 to 16 down by 0.5. The 1e-4 keeps ring 8, at a polar
    // angle of PI / 2, in the upper half whatever the rounding.
    LatLong(
        b, rings, 24, 0.5f, [](float theta) { return theta <= Mathf::PI * 0.5f + 1e-4f ? 0.5f : -0.5f; },
        2.0f);
    // The equator ring belongs to the upper half; add the band between it and a copy below.
    const int stride = 25;
    // Ring 8 starts at index 8 * 25 = 200; the copy starts at 425, after the 17 rings of 25.
    const int eq = first + (rings / 2) * stride;
    const int lower = static_cast<int>(b.v.size());
    for (int j = 0; j <= 24; ++j) {
        // The equator lies at y = 0.5 (v 0.75), so its copy lands at y = -0.5 (v 0.25), where the
        // lower half begins.
        Vector3 p = b.v[static_cast<std::size_t>(eq + j)] - Vector3(0, 1, 0);
        b.Add(p, b.n[static_cast<std::size_t>(eq + j)], {static_cast<float>(j) / 24, 0.5f + p.y / 2.0f});
    }
    for (int j = 0; j < 24; ++j) {
        int a = eq + j, c = lower + j;
        Vector3 out = b.n[static_cast<std::size_t>(a)];
        b.Triangle(a, c, c + 1, out);
        b.Triangle(a, c + 1, a + 1, out);
    }
    // Reconnect the first lower ring of the sphere grid to the copy instead of the equator.
    const int nextRing = eq + stride;
    // Triangles with a corner in ring 9 (indices 225 to 249) have their equator corners moved to
    // the copy: 203 becomes 428. The new band has no corner in that ring, so it keeps its equator
    // corners. The winding stays valid, as the corners only move along y on the same side wall.
    for (std::size_t t = 0; t + 2 < b.idx.size(); t += 3) {
        bool touchesNext = false;
        for (int k = 0; k < 3; ++k)
            touchesNext |= b.idx[t + k] >= nextRing && b.idx[t + k] < nextRing + stride;
        if (!touchesNext) continue;
        for (int k = 0; k < 3; ++k)
            if (b.idx[t + k] >= eq && b.idx[t + k] < eq + stride) b.idx[t + k] = lower + (b.idx[t + k] - eq);
    }
    return b.Finish("primitive:Capsule");
}

std::shared_ptr<Mesh> MakeCylinder() {
    Builder b;
    const int segments = 24;
    const int side = 0;
    for (int j = 0; j <= segments; ++j) {
        float phi = 2 * Mathf::PI * static_cast<float>(j) / segments;
        Vector3 dir(std::cos(phi), 0, std::sin(phi));
        float u = static_cast<float>(j) / segments;
        b.Add(dir * 0.5f + Vector3(0, 1, 0), dir, {u, 1});
        b.Add(dir * 0.5f - Vector3(0, 1, 0), dir, {u, 0});
    }
    for (int j = 0; j < segments; ++j) {
        // Side vertices alternate top and bottom, so column j holds 2j and 2j + 1, and adding 2
        // steps to the next column.
        int top = side + 2 * j, bottom = top + 1;
        Vector3 out = b.n[static_cast<std::size_t>(top)] + b.n[static_cast<std::size_t>(top + 2)];
        b.Triangle(top, bottom, bottom + 2, out);
        b.Triangle(top, bottom + 2, top + 2, out);
    }
    // The caps need vertices of their own: their normals run along y, while those of the side at
    // the same rim are radial. Both fans are listed in the same order, and Triangle() turns the
    // one that would face inward.
    for (float s : {1.0f, -1.0f}) {
        Vector3 n(0, s, 0);
        int centre = b.Add(Vector3(0, s, 0), n, {0.5f, 0.5f});
        int ring = static_cast<int>(b.v.size());
        for (int j = 0; j <= segments; ++j) {
            float phi = 2 * Mathf::PI * static_cast<float>(j) / segments;
            b.Add(Vector3(std::cos(phi) * 0.5f, s, std::sin(phi) * 0.5f), n,
                  {0.5f + 0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi)});
        }
        for (int j = 0; j < segments; ++j) b.Triangle(centre, ring + j, ring + j + 1, n);
    }
    return b.Finish("primitive:Cylinder");
}

std::shared_ptr<Mesh> MakePlane() {
    Builder b;
    const int cells = 10;
    for (int i = 0; i <= cells; ++i)
        for (int j = 0; j <= cells; ++j)
            b.Add(Vector3(-5.0f + j, 0, -5.0f + i), Vector3::up(),
                  {static_cast<float>(j) / cells, static_cast<float>(i) / cells});
    for (int i = 0; i < cells; ++i)
        for (int j = 0; j < cells; ++j) {
            // A row has 11 vertices, so cell i = 2, j = 3 has a = 25 and c = 36, the vertex one
            // step further along z.
            int a = i * (cells + 1) + j, c = a + cells + 1;
            b.Triangle(a, c, c + 1, Vector3::up());
            b.Triangle(a, c + 1, a + 1, Vector3::up());
        }
    return b.Finish("primitive:Plane");
}

std::shared_ptr<Mesh> MakeQuad() {
    Builder b;
    b.Quad(Vector3(), Vector3::back(), Vector3(0.5f, 0, 0), Vector3(0, 0.5f, 0));
    // Quad() picks the texture's u along +x only when that faces the normal's way round; a quad
    // facing -z reads left to right along +x as seen from the camera.
    for (std::size_t i = 0; i < b.v.size(); ++i) b.uv[i] = {b.v[i].x + 0.5f, b.v[i].y + 0.5f};
    return b.Finish("primitive:Quad");
}

}  // namespace

namespace Primitives {
// The static is filled on the first call, and C++ runs that initialisation once even if several
// threads arrive together. It also holds a reference, so the mesh outlives its users. The other
// five shapes work the same way.
std::shared_ptr<Mesh> Cube() {
    static const auto m = MakeCube();
    return m;
}
std::shared_ptr<Mesh> Sphere() {
    static const auto m = MakeSphere();
    return m;
}
std::shared_ptr<Mesh> Capsule() {
    static const auto m = MakeCapsule();
    return m;
}
std::shared_ptr<Mesh> Cylinder() {
    static const auto m = MakeCylinder();
    return m;
}
std::shared_ptr<Mesh> Plane() {
    static const auto m = MakePlane();
    return m;
}
std::shared_ptr<Mesh> Quad() {
    static const auto m = MakeQuad();
    return m;
}
namespace {
// A static inside a function exists from its first use, so a source can be added even while
// another file's globals are being initialised.
std::vector<MeshSource>& Sources() {
    static std::vector<MeshSource> sources;
    return sources;
}
}  // namespace

void AddSource(MeshSource source) {
    auto& sources = Sources();
    // Dropping null here lets ByName() call each entry without a check.
    if (source && std::find(sources.begin(), sources.end(), source) == sources.end()) sources.push_back(source);
}

std::shared_ptr<Mesh> ByName(std::string_view name) {
    if (name == "Cube") return Cube();
    if (name == "Sphere") return Sphere();
    if (name == "Capsule") return Capsule();
    if (name == "Cylinder") return Cylinder();
    if (name == "Plane") return Plane();
    if (name == "Quad") return Quad();
    // Reached only for names that are not built in, so a source cannot replace "Cube". Sources are
    // asked again on each lookup, as no result is stored here, and the first one to return a mesh
    // wins.
    for (MeshSource source : Sources())
        if (auto mesh = source(name)) return mesh;
    return nullptr;
}
}  // namespace Primitives

}  // namespace sg
