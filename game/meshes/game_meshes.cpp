/*
 * Builds the game's models in code from flat-shaded triangles and offers them by name. Each model
 * function fills a local Builder: shape helpers such as Ellipsoid, Rod and Sheet break a form into
 * triangles, Out or Facing settles which way each one looks, and Tri stores it in the sub-mesh
 * chosen last by Sub. Finish then turns the collected arrays into a Mesh. A model is built at the
 * first call of its function and kept in a static pointer, so later calls return the same object
 * and a change made to it shows wherever it is used. Register hands the name lookup to Primitives.
 */
#include "game/meshes/game_meshes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/graphics/primitives.h"

namespace sg {

namespace {

// Collects flat-shaded triangles into sub-meshes. A triangle (a, b, c) faces along
// Cross(b - a, c - a); Out() and Facing() turn it so that it faces away from a point inside or
// along a direction.
struct Builder {
    // Vertices, normals and uvs run in parallel: Tri appends to all three together, and the index
    // lists in subMeshes point into them.
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uvs;
    // Starts with one empty list, so that triangles can be added to sub-mesh 0 without calling Sub
    // first.
    std::vector<std::vector<int>> subMeshes{{}};
    int current = 0;

    // Later triangles go to sub-mesh `s` until the next call. Skipped numbers get empty lists, so
    // the sub-mesh numbers stay as the callers wrote them.
    void Sub(int s) {
        while (int(subMeshes.size()) <= s) subMeshes.emplace_back();
        current = s;
    }
    // Each triangle gets three vertices of its own, even where it shares corners with a neighbour;
    // shared vertices would have to share a normal, and the facets would lose their hard edges.
    void Tri(Vector3 a, Vector3 b, Vector3 c) {
        Vector3 n = Vector3::Cross(b - a, c - a);
        // A triangle with almost no area has no usable direction, so it is dropped before its
        // normal is normalised. The cross product is twice the area, so the limit of 1e-14 on its
        // square means an area of about 5e-8.
        if (n.sqrMagnitude() < 1e-14f) return;
        n = n.normalized();
        for (Vector3 p : {a, b, c}) {
            subMeshes[std::size_t(current)].push_back(int(vertices.size()));
            vertices.push_back(p);
            normals.push_back(n);
            // The texture coordinates are a flat projection along z: x and y from -0.5 to 0.5 map
            // to 0 to 1, and walls parallel to z get a stretched line of the texture.
            uvs.push_back({p.x + 0.5f, p.y + 0.5f});
        }
    }
    // Faces away from `inside`.
    void Out(Vector3 a, Vector3 b, Vector3 c, Vector3 inside) {
        // Compares the normal with the way from `inside` to the triangle's centre and swaps two
        // corners if they disagree. The caller may thus give corners in either order, but `inside`
        // must lie clearly behind the triangle's plane: on the plane the product is zero and the
        // given order stays.
        const Vector3 n = Vector3::Cross(b - a, c - a);
        if (Vector3::Dot(n, (a + b + c) * (1.0f / 3) - inside) < 0)
            Tri(a, c, b);
        else
            Tri(a, b, c);
    }
    // For open surfaces, which have no inside: only the sign of the product with `dir` counts, so
    // `dir` needs no unit length. A triangle edge-on to `dir` keeps the order it was given.
    void Facing(Vector3 a, Vector3 b, Vector3 c, Vector3 dir) {
        if (Vector3::Dot(Vector3::Cross(b - a, c - a), dir) < 0)
            Tri(a, c, b);
        else
            Tri(a, b, c);
    }
    // The corners must follow each other round the quad, since it is cut along a-c. Each half is
    // turned separately, so the four corners need not lie in one plane.
    void QuadOut(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 inside) {
        Out(a, b, c, inside);
        Out(a, c, d, inside);
    }
    // A faceted ellipsoid of `rings` bands and `segments` sides.
    void Ellipsoid(Vector3 centre, Vector3 radii, int segments = 8, int rings = 6) {
        // Ring 0 is the pole at +y and the last ring the pole at -y; segments run round the y
        // axis. With 6 rings, ring 3 has theta = 90 degrees and is the equator.
        auto at = [&](int ring, int seg) {
            const float theta = Mathf::PI * float(ring) / float(rings);
            const float phi = 2 * Mathf::PI * float(seg) / float(segments);
            return centre + Vector3{radii.x * std::sin(theta) * std::cos(phi), radii.y * std::cos(theta),
                                    radii.z * std::sin(theta) * std::sin(phi)};
        };
        for (int r = 0; r < rings; ++r)
            for (int s = 0; s < segments; ++s) {
                const Vector3 a = at(r, s), b = at(r + 1, s), c = at(r + 1, s + 1), d = at(r, s + 1);
                // At the first pole `a` and `d` coincide, and at the last one `b` and `c` do, so
                // one triangle is enough there. The default 8 segments and 6 rings give 8 * (1 + 4
                // * 2 + 1) = 80 triangles. At least 2 rings are needed for a closed body.
                if (r == 0)
                    Out(a, b, c, centre);
                else if (r == rings - 1)
                    Out(a, b, d, centre);
                else
                    QuadOut(a, b, c, d, centre);
            }
    }
    // A square rod from `a` to `b`, `thickness` across.
    void Rod(Vector3 a, Vector3 b, float thickness, Vector3 upHint = {0, 0, 1}) {
        const Vector3 axis = (b - a).normalized();
        // The direction across the rod comes from `upHint`, which fails when the rod runs along
        // the hint; the y axis then takes over. The two ends must differ, or there is no axis to
        // start from.
        Vector3 u = Vector3::Cross(axis, upHint);
        if (u.sqrMagnitude() < 1e-6f) u = Vector3::Cross(axis, {0, 1, 0});
        u = u.normalized() * (thickness * 0.5f);
        const Vector3 w = Vector3::Cross(axis, u).normalized() * (thickness * 0.5f);
        // The corners go round the square in order. As u and w are each half the thickness long,
        // the faces lie `thickness` apart and the diagonal is about 1.41 times that.
        const Vector3 ring[4] = {u + w, u - w, -1.0f * u - w, -1.0f * u + w};
        const Vector3 mid = (a + b) * 0.5f;
        for (int i = 0; i < 4; ++i) {
            const Vector3 p = ring[i], q = ring[(i + 1) % 4];
            QuadOut(a + p, b + p, b + q, a + q, mid);
        }
        // Caps close both ends, so a rod may end in the open or be pushed into another body.
        Out(a + ring[0], a + ring[1], a + ring[2], mid);
        Out(a + ring[0], a + ring[2], a + ring[3], mid);
        Out(b + ring[0], b + ring[1], b + ring[2], mid);
        Out(b + ring[0], b + ring[2], b + ring[3], mid);
    }
    // A cone from a circle of `radius` round `base` to `tip`.
    void Cone(Vector3 base, Vector3 tip, float radius, int sides = 5) {
        const Vector3 axis = (tip - base).normalized();
        // Any direction across the axis will do to start the circle; x replaces y for a cone
        // standing along y, where the first product vanishes.
        Vector3 u = Vector3::Cross(axis, {0, 1, 0});
        if (u.sqrMagnitude() < 1e-6f) u = Vector3::Cross(axis, {1, 0, 0});
        u = u.normalized();
        const Vector3 w = Vector3::Cross(axis, u);
        // A quarter of the way up the axis lies behind both the sides and the base, so one point
        // turns them all outward.
        const Vector3 inside = base + (tip - base) * 0.25f;
        for (int i = 0; i < sides; ++i) {
            const float a0 = 2 * Mathf::PI * float(i) / float(sides),
                        a1 = 2 * Mathf::PI * float(i + 1) / float(sides);
            const Vector3 p = base + (u * std::cos(a0) + w * std::sin(a0)) * radius;
            const Vector3 q = base + (u * std::cos(a1) + w * std::sin(a1)) * radius;
            Out(p, q, tip, inside);
            Out(p, q, base, inside);
        }
    }
    // A sheet from the origin along `length` of the local y axis, in the x-y plane with its
    // middle raised by `fold` toward -z; `widths` are the half widths at evenly spaced stations.
    void Sheet(const std::vector<float>& widths, float length, float fold, float rotationDegrees = 0,
               Vector3 offset = {}) {
        const float c = std::cos(rotationDegrees * Mathf::Deg2Rad),
                    s = std::sin(rotationDegrees * Mathf::Deg2Rad);
        // Turns a point about z, then moves it by `offset`. Positive angles go from +x toward +y,
        // so a sheet turned by 90 degrees points along -x.
        auto place = [&](float x, float y, float z) {
            return offset + Vector3{x * c - y * s, x * s + y * c, z};
        };
        const int n = int(widths.size());
        // There are as many strips as widths: the last width is followed by a strip that narrows
        // to zero at the tip. Six widths over length 1 stand at 0, 1/6 and so on to 5/6, with the
        // tip at 1. An empty list yields no triangles.
        for (int i = 0; i + 1 < n + 1; ++i) {
            const float y0 = length * float(i) / float(n), y1 = length * float(i + 1) / float(n);
            const float w0 = widths[std::size_t(i)], w1 = i + 1 < n ? widths[std::size_t(i + 1)] : 0.0f;
            const Vector3 m0 = place(0, y0, -fold), m1 = place(0, y1, -fold);
            for (float side : {-1.0f, 1.0f}) {
                const Vector3 e0 = place(side * w0, y0, 0), e1 = place(side * w1, y1, 0);
                // The edges lie at z = 0 and the middle at -fold, which makes a ridge with one
                // facet to each side. The sheet has a front only and cannot be seen from +z when
                // back faces are culled.
                Facing(m0, e0, e1, {0, 0, -1});
                // Left out in the last strip: with w1 = 0 the edge point e1 is straight behind m1,
                // and the triangle would stand on edge to the view. The ridge therefore drops to z
                // = 0 at the tip.
                if (w1 > 0 || i + 1 < n) Facing(m0, e1, m1, {0, 0, -1});
            }
        }
    }
    // The vertex arrays go in before the index lists that refer to them, and the bounds are
    // computed last from the finished geometry.
    std::shared_ptr<Mesh> Finish(const char* name) {
        auto mesh = std::make_shared<Mesh>();
        mesh->SetVertices(vertices);
        mesh->SetNormals(normals);
        mesh->SetUVs(uvs);
        for (std::size_t s = 0; s < subMeshes.size(); ++s) mesh->SetTriangles(subMeshes[s], int(s));
        mesh->RecalculateBounds();
        mesh->name = name;
        return mesh;
    }
};

}  // namespace

namespace GameMeshes {

// A seven-sided tapering post one unit high, standing on the origin, so that its scale along y is
// its length. Both ends are capped.
std::shared_ptr<Mesh> Branch() {
    static std::shared_ptr<Mesh> mesh = [] {
        Builder b;
        const int sides = 7;
        const Vector3 inside{0, 0.5f, 0};
        auto ring = [&](int i, float y, float r) {
            const float a = 2 * Mathf::PI * float(i) / float(sides);
            return Vector3{std::cos(a) * r, y, std::sin(a) * r};
        };
        for (int i = 0; i < sides; ++i) {
            b.QuadOut(ring(i, 0, 0.25f), ring(i, 1, 0.16f), ring(i + 1, 1, 0.16f), ring(i + 1, 0, 0.25f),
                      inside);
            b.Out({0, 0, 0}, ring(i, 0, 0.25f), ring(i + 1, 0, 0.25f), inside);
            b.Out({0, 1, 0}, ring(i, 1, 0.16f), ring(i + 1, 1, 0.16f), inside);
        }
        return b.Finish("primitive:Branch");
    }();
    return mesh;
}

// A single sheet with its root at the origin and its tip at y = 1, widest (0.22 to each side) from
// a third to half of the way up.
std::shared_ptr<Mesh> Leaf() {
    static std::shared_ptr<Mesh> mesh = [] {
        Builder b;
        b.Sheet({0.02f, 0.16f, 0.22f, 0.22f, 0.17f, 0.08f}, 1.0f, 0.07f);
        return b.Finish("primitive:Leaf");
    }();
    return mesh;
}

std::shared_ptr<Mesh> Petal() {
    static std::shared_ptr<Mesh> mesh = [] {
        Builder b;
        b.Sheet({0.06f, 0.18f, 0.24f, 0.22f, 0.12f}, 0.6f, 0.05f);
        return b.Finish("primitive:Petal");
    }();
    return mesh;
}

// Sub-mesh 0 holds the six petals, sub-mesh 1 the centre.
std::shared_ptr<Mesh> Flower() {
    static std::shared_ptr<Mesh> mesh = [] {
        Builder b;
        // The petals stand 60 degrees apart and overlap near the middle; every second one lies
        // 0.01 further back, so that neighbours do not share a plane and flicker.
        for (int k = 0; k < 6; ++k)
            b.Sheet({0.06f, 0.15f, 0.19f, 0.17f, 0.09f}, 0.48f, 0.04f, float(k) * 60.0f,
                    {0, 0, 0.01f * float(k % 2)});
        b.Sub(1);
        const int sides = 6;
        // The centre is a low cone whose rim at z = -0.05 stays just in front of the petals'
        // ridges at -0.04. A higher fold of the petals would come through it.
        const Vector3 top{0, 0, -0.12f};
        for (int i = 0; i < sides; ++i) {
            const float a0 = 2 * Mathf::PI * float(i) / sides, a1 = 2 * Mathf::PI * float(i + 1) / sides;
            const Vector3 p{std::cos(a0) * 0.15f, std::sin(a0) * 0.15f, -0.05f};
            const Vector3 q{std::cos(a1) * 0.15f, std::sin(a1) * 0.15f, -0.05f};
            b.Facing(top, p, q, {0, 0, -1});
        }
        return b.Finish("primitive:Flower");
    }();
    return mesh;
}

// The spider looks along +z with its back toward +y. Its parts are closed bodies pushed into each
// other, not joined: the abdomen reaches to z = 0.12 and the head starts at -0.02. Sub-mesh 0 is
// the body with the fangs, 1 the eyes, 2 the pupils, 3 the glint.
std::shared_ptr<Mesh> SpiderBody() {
    static std::shared_ptr<Mesh> mesh = [] {
        Builder b;
        b.Ellipsoid({0, 0.04f, -0.26f}, {0.32f, 0.27f, 0.38f}, 10, 6);  // abdomen
        b.Ellipsoid({0, 0, 0.2f}, {0.21f, 0.17f, 0.22f}, 8, 5);         // head and thorax
        b.Rod({-0.06f, -0.04f, 0.38f}, {-0.09f, -0.12f, 0.5f}, 0.06f);  // fangs
        b.Rod({0.06f, -0.04f, 0.38f}, {0.09f, -0.12f, 0.5f}, 0.06f);
        b.Sub(1);
        // Two big eyes on top of the head and two small ones in front, bulging out of it.
        for (float x : {-0.085f, 0.085f}) b.Ellipsoid({x, 0.12f, 0.3f}, {0.075f, 0.07f, 0.07f}, 8, 5);
        for (float x : {-0.05f, 0.05f}) b.Ellipsoid({x, 0.07f, 0.4f}, {0.04f, 0.04f, 0.035f}, 6, 4);
        b.Sub(2);
        // The pupils, and a glint on the abdomen's back.
        for (float x : {-0.09f, 0.09f}) b.Ellipsoid({x, 0.165f, 0.33f}, {0.04f, 0.035f, 0.04f}, 6, 4);
        b.Sub(3);
        // A flat ellipsoid centred almost on the abdomen's surface, so that about half of it
        // stands out as a thin patch.
        b.Ellipsoid({-0.1f, 0.29f, -0.18f}, {0.09f, 0.03f, 0.13f}, 6, 3);
        return b.Finish("primitive:SpiderBody");
    }();
    return mesh;
}

// The hip is at the origin and the leg reaches along +x in the plane z = 0, so turning the object
// swings the leg about its hip. The knee is its highest joint, and the foot ends 0.28 below the
// hip.
std::shared_ptr<Mesh> SpiderLeg() {
    static std::shared_ptr<Mesh> mesh = [] {
        Builder b;
        // Thick enough to read as legs on a phone held upright.
        const Vector3 hip{0, 0, 0}, knee{0.38f, 0.3f, 0}, foot{0.9f, -0.28f, 0};
        b.Rod(hip, knee, 0.12f);
        b.Rod(knee, foot, 0.09f);
        return b.Finish("primitive:SpiderLeg");
    }();
    return mesh;
}

// Looks along +z like the spider's body; the eyes are in sub-mesh 1. The wings are a mesh of their
// own.
std::shared_ptr<Mesh> FlyBody() {
    static std::shared_ptr<Mesh> mesh = [] {
        Builder b;
        b.Ellipsoid({0, 0, -0.05f}, {0.2f, 0.18f, 0.28f}, 8, 5);
        b.Ellipsoid({0, 0.02f, 0.26f}, {0.13f, 0.12f, 0.11f}, 7, 4);
        b.Sub(1);
        for (float x : {-0.09f, 0.09f}) b.Ellipsoid({x, 0.06f, 0.31f}, {0.075f, 0.08f, 0.065f}, 6, 4);
        return b.Finish("primitive:FlyBody");
    }();
    return mesh;
}

std::shared_ptr<Mesh> FlyWing() {
    static std::shared_ptr<Mesh> mesh = [] {
        Builder b;
        // A rounded outline in the x-z plane, root at the origin, facing up.
        const int n = 9;
        const Vector3 root{0, 0, 0};
        // This is the outline's point for t = 0, so the loop can begin at 1. At t = PI the outline
        // ends at x = 0.55, close to z = 0, and the fan's last edge runs straight back to the
        // root.
        Vector3 previous{0, 0, 0.06f};
        for (int i = 1; i <= n; ++i) {
            const float t = Mathf::PI * float(i) / float(n);
            const Vector3 p{0.275f - std::cos(t) * 0.275f, 0, 0.06f - std::sin(t) * 0.16f - t * 0.02f};
            b.Facing(root, previous, p, {0, 1, 0});
            previous = p;
        }
        return b.Finish("primitive:FlyWing");
    }();
    return mesh;
}

std::shared_ptr<Mesh> Spiky() {
    static std::shared_ptr<Mesh> mesh = [] {
        Builder b;
        b.Ellipsoid({0, 0, 0}, {0.35f, 0.35f, 0.35f}, 8, 6);
        const float g = (1 + std::sqrt(5.0f)) / 2;
        // The corners of an icosahedron spread the twelve spikes evenly. They are about 1.9 from
        // the centre as written and must be normalised before the spike distances apply.
        const Vector3 ico[12] = {{-1, g, 0},  {1, g, 0},  {-1, -g, 0}, {1, -g, 0}, {0, -1, g},  {0, 1, g},
                                 {0, -1, -g}, {0, 1, -g}, {g, 0, -1},  {g, 0, 1},  {-g, 0, -1}, {-g, 0, 1}};
        for (const Vector3& v : ico) {
            const Vector3 d = v.normalized();
            // The spikes start inside the ball: their base corners are about 0.294 from the
            // centre, under the ball's facets, and only the part up to 0.5 shows.
            b.Cone(d * 0.28f, d * 0.5f, 0.09f);
        }
        return b.Finish("primitive:Spiky");
    }();
    return mesh;
}

// The coin stands upright with its faces along -z and +z. `h` is half its thickness, so the rim is
// 0.12 wide. Sub-mesh 0 is the inner discs, 1 the rim with its raised rings.
std::shared_ptr<Mesh> Coin() {
    static std::shared_ptr<Mesh> mesh = [] {
        Builder b;
        const int sides = 16;
        const float r = 0.5f, h = 0.06f;
        auto at = [&](int i, float rr, float z) {
            const float a = 2 * Mathf::PI * float(i) / float(sides);
            return Vector3{std::cos(a) * rr, std::sin(a) * rr, z};
        };
        for (int i = 0; i < sides; ++i) {
            // Faces: an inner disc sunk a little inside a raised ring.
            b.Facing({0, 0, -h * 0.6f}, at(i, r * 0.75f, -h * 0.6f), at(i + 1, r * 0.75f, -h * 0.6f),
                     {0, 0, -1});
            b.Facing({0, 0, h * 0.6f}, at(i, r * 0.75f, h * 0.6f), at(i + 1, r * 0.75f, h * 0.6f), {0, 0, 1});
        }
        b.Sub(1);
        for (int i = 0; i < sides; ++i) {
            const Vector3 in{0, 0, 0};
            b.QuadOut(at(i, r, -h), at(i + 1, r, -h), at(i + 1, r, h), at(i, r, h), in);
            for (float z : {-h, h}) {
                // The ring slopes from the rim at z = 0.06 to the disc at 0.06 * 0.6 = 0.036. The
                // factor and the radius of 0.75 r must match those of the discs above, or a gap
                // opens. The sign of z also picks the way each ring faces.
                const float zi = z * 0.6f;
                const Vector3 dir{0, 0, z};
                b.Facing(at(i, r, z), at(i + 1, r, z), at(i + 1, r * 0.75f, zi), dir);
                b.Facing(at(i, r, z), at(i + 1, r * 0.75f, zi), at(i, r * 0.75f, zi), dir);
            }
        }
        return b.Finish("primitive:Coin");
    }();
    return mesh;
}

std::shared_ptr<Mesh> Star() {
    static std::shared_ptr<Mesh> mesh = [] {
        Builder b;
        const float h = 0.1f;
        Vector3 outline[10];
        for (int i = 0; i < 10; ++i) {
            // The outline starts at the top and steps by 36 degrees, with points at 0.5 on even
            // indices and notches at 0.21 on odd ones.
            const float a = Mathf::PI / 2 + float(i) * Mathf::PI / 5;
            const float r = i % 2 == 0 ? 0.5f : 0.21f;
            outline[i] = {std::cos(a) * r, std::sin(a) * r, 0};
        }
        for (int i = 0; i < 10; ++i) {
            const Vector3 p = outline[i], q = outline[(i + 1) % 10];
            // The front centre at z = -0.16 stands before the front edge at -0.1, which gives
            // raised facets; the back is flat.
            b.Facing({0, 0, -h * 1.6f}, {p.x, p.y, -h}, {q.x, q.y, -h}, {0, 0, -1});
            b.Facing({0, 0, h}, {p.x, p.y, h}, {q.x, q.y, h}, {0, 0, 1});
            // The middle of an edge, seen from the star's centre, serves as the outward direction
            // of its wall. This holds in the notches too, as the whole outline is visible from the
            // centre.
            const Vector3 outward{(p.x + q.x) * 0.5f, (p.y + q.y) * 0.5f, 0};
            b.Facing({p.x, p.y, -h}, {q.x, q.y, -h}, {q.x, q.y, h}, outward);
            b.Facing({p.x, p.y, -h}, {q.x, q.y, h}, {p.x, p.y, h}, outward);
        }
        return b.Finish("primitive:Star");
    }();
    return mesh;
}

std::shared_ptr<Mesh> Bough() {
    static std::shared_ptr<Mesh> mesh = [] {
        Builder b;
        // Eight sides round an axis along x that bows up a little in the middle, thinning from
        // the base (x = -0.5) to the tip; the rings wobble so that the bark looks knotted.
        const int sides = 8, rings = 6;
        auto at = [&](int ring, int side) {
            const float t = float(ring) / float(rings);
            const float x = t - 0.5f;
            // The bow is zero at both ends, so the cap centres can lie on the x axis.
            const float bow = 0.07f * std::sin(t * Mathf::PI);
            const float knot = 1.0f + 0.05f * std::sin(float(ring * 7 + side * 3));
            const float r = (0.5f - 0.14f * t) * knot;
            // Odd rings are turned by half a side, which staggers the facets. The ring count is
            // even, so both end rings are unturned.
            const float a = 2 * Mathf::PI * (float(side) + 0.5f * float(ring % 2)) / float(sides);
            return Vector3{x, bow + std::cos(a) * r, std::sin(a) * r};
        };
        for (int ring = 0; ring < rings; ++ring) {
            const float t = (float(ring) + 0.5f) / float(rings);
            // The inside point follows the bow ring by ring, staying on the axis of the piece
            // being built.
            const Vector3 inside{t - 0.5f, 0.07f * std::sin(t * Mathf::PI), 0};
            for (int side = 0; side < sides; ++side)
                b.QuadOut(at(ring, side), at(ring + 1, side), at(ring + 1, side + 1), at(ring, side + 1), inside);
        }
        for (int side = 0; side < sides; ++side) {
            b.Out({-0.5f, 0, 0}, at(0, side), at(0, side + 1), {0, 0, 0});
            b.Out({0.5f, 0, 0}, at(rings, side), at(rings, side + 1), {0, 0, 0});
        }
        return b.Finish("primitive:Bough");
    }();
    return mesh;
}

std::shared_ptr<Mesh> LeafCluster() {
    static std::shared_ptr<Mesh> mesh = [] {
        Builder b;
        // Eleven leaves fanned round the middle, in three layers (the front ones smaller), so
        // that a clump reads as leaves at any size; sub-mesh 1 is the lighter ones in front.
        const std::vector<float> widths{0.1f, 0.17f, 0.19f, 0.16f, 0.1f};
        struct LeafAt {
            float x, y, z, angle, length;
            int sub;
        };
        const LeafAt leaves[] = {
            {-0.05f, -0.1f, 0.1f, 60, 0.55f, 0},  {0.05f, -0.1f, 0.1f, -60, 0.55f, 0},
            {-0.1f, 0.0f, 0.05f, 120, 0.5f, 0},   {0.1f, 0.0f, 0.05f, -120, 0.5f, 0},
            {0.0f, -0.15f, 0.08f, 0, 0.6f, 0},    {-0.2f, -0.05f, 0.0f, 95, 0.42f, 1},
            {0.2f, -0.05f, 0.0f, -95, 0.42f, 1},  {0.0f, 0.05f, -0.02f, 180, 0.45f, 1},
            {-0.05f, -0.05f, -0.05f, 35, 0.4f, 1}, {0.05f, -0.05f, -0.05f, -35, 0.4f, 1},
            {0.0f, -0.1f, -0.08f, 0, 0.38f, 1},
        };
        for (const LeafAt& l : leaves) {
            b.Sub(l.sub);
            std::vector<float> w = widths;
            // Widths are scaled with the length to keep a leaf's shape: the table holds as written
            // for length 0.5, and a leaf of 0.4 gets 0.8 of it. The scaling works on a copy, since
            // the table serves every leaf.
            for (float& v : w) v *= l.length * 2.0f;
            b.Sheet(w, l.length, 0.04f, l.angle, {l.x, l.y, l.z});
        }
        return b.Finish("primitive:LeafCluster");
    }();
    return mesh;
}

std::shared_ptr<Mesh> Foliage() {
    static std::shared_ptr<Mesh> mesh = [] {
        Builder b;
        // A sheet facing -z from x = -0.5 to 0.5 and y = 0 up to a skyline of round crowns of
        // different sizes (1 at the tallest).
        const int columns = 96;
        auto top = [](float x) {
            float h = 0.25f;
            // Each crown is its centre x, its half width and its height.
            const float crowns[][3] = {{-0.46f, 0.05f, 0.55f}, {-0.38f, 0.06f, 0.8f}, {-0.29f, 0.045f, 0.6f},
                                       {-0.21f, 0.07f, 1.0f},  {-0.12f, 0.05f, 0.7f}, {-0.04f, 0.06f, 0.85f},
                                       {0.05f, 0.045f, 0.6f},  {0.13f, 0.065f, 0.95f}, {0.22f, 0.05f, 0.7f},
                                       {0.3f, 0.06f, 0.82f},   {0.39f, 0.045f, 0.62f}, {0.47f, 0.055f, 0.75f}};
            for (const auto& c : crowns) {
                const float d = (x - c[0]) / c[1];
                // A crown starts at 0.78 of its height and rounds up to the full height at its
                // centre. For the one of height 1, d = 0.6 gives 0.78 + 0.22 * 0.8 = 0.956. The
                // maximum merges neighbours. The crowns overlap along the whole sheet, so the
                // floor of 0.25 would show only if one were moved or narrowed.
                if (std::fabs(d) < 1) h = std::max(h, c[2] * 0.78f + 0.22f * c[2] * std::sqrt(1 - d * d));
            }
            return h;
        };
        for (int i = 0; i < columns; ++i) {
            // A column's right edge and the next one's left edge come from the same expression, so
            // the skyline has no cracks.
            const float x0 = -0.5f + float(i) / float(columns), x1 = -0.5f + float(i + 1) / float(columns);
            b.Facing({x0, 0, 0}, {x0, top(x0), 0}, {x1, top(x1), 0}, {0, 0, -1});
            b.Facing({x0, 0, 0}, {x1, top(x1), 0}, {x1, 0, 0}, {0, 0, -1});
        }
        return b.Finish("primitive:Foliage");
    }();
    return mesh;
}

std::shared_ptr<Mesh> WaspBody() {
    static std::shared_ptr<Mesh> mesh = [] {
        Builder b;
        // Along +z: a pointed, banded abdomen behind a narrow waist, the thorax and the head.
        // Sub-mesh 0 the yellow bands, 1 the black ones (head, thorax, stripes and sting).
        const int sides = 8;
        const float stations[] = {-0.62f, -0.52f, -0.4f, -0.28f, -0.16f, -0.06f, 0.0f};
        const float radii[] = {0.0f, 0.1f, 0.17f, 0.2f, 0.18f, 0.12f, 0.05f};
        const Vector3 inside{0, 0, -0.3f};
        for (int k = 0; k + 1 < 7; ++k) {
            // Six bands lie between the seven stations; the even ones, starting with the tip, go
            // to sub-mesh 1 and the odd ones to sub-mesh 0.
            b.Sub(k % 2 == 0 ? 1 : 0);
            for (int s = 0; s < sides; ++s) {
                auto at = [&](int station, int side) {
                    const float a = 2 * Mathf::PI * float(side) / float(sides);
                    return Vector3{std::cos(a) * radii[station], std::sin(a) * radii[station] * 0.9f,
                                   stations[station]};
                };
                // The first station is a single point, so its band is a fan of triangles. The last
                // ring, at z = 0, has no cap: it ends within the thorax, which begins at z =
                // -0.03.
                if (radii[k] == 0)
                    b.Out(at(k, 0), at(k + 1, s), at(k + 1, s + 1), inside);
                else
                    b.QuadOut(at(k, s), at(k + 1, s), at(k + 1, s + 1), at(k, s + 1), inside);
            }
        }
        b.Sub(1);
        b.Cone({0, 0, -0.6f}, {0, 0, -0.78f}, 0.035f, 5);                // sting
        b.Ellipsoid({0, 0.01f, 0.1f}, {0.12f, 0.11f, 0.13f}, 8, 5);     // thorax
        // The head shares sub-mesh 0 with the odd bands; the eyes after it return to sub-mesh 1.
        b.Sub(0);
        b.Ellipsoid({0, 0.02f, 0.28f}, {0.11f, 0.1f, 0.09f}, 7, 4);     // head
        b.Sub(1);
        for (float x : {-0.06f, 0.06f}) b.Ellipsoid({x, 0.05f, 0.33f}, {0.05f, 0.055f, 0.04f}, 5, 3);
        return b.Finish("primitive:WaspBody");
    }();
    return mesh;
}

std::shared_ptr<Mesh> Bud() {
    static std::shared_ptr<Mesh> mesh = [] {
        // Turned round the x axis: a short stalk swelling into a closed bud with a pointed tip.
        // Sub-mesh 0 is the green cup of sepals, 1 the tip that shows what will open there.
        Builder b;
        const float xs[] = {0.0f, 0.12f, 0.3f, 0.48f, 0.64f, 0.8f, 0.92f, 1.0f};
        const float rs[] = {0.1f, 0.14f, 0.26f, 0.3f, 0.27f, 0.18f, 0.08f, 0.0f};
        const int stations = 8, sides = 7;
        auto at = [&](int i, int k) {
            const float a = 2 * Mathf::PI * float(k) / float(sides);
            return Vector3{xs[i], std::cos(a) * rs[i], std::sin(a) * rs[i]};
        };
        for (int i = 0; i + 1 < stations; ++i) {
            // A band belongs to the sub-mesh of its starting station: the one from 0.48 to 0.64
            // still counts as the cup, so the colour changes at x = 0.64.
            b.Sub(xs[i] < 0.5f ? 0 : 1);
            const Vector3 inside{(xs[i] + xs[i + 1]) * 0.5f, 0, 0};
            for (int k = 0; k < sides; ++k) {
                if (rs[i + 1] == 0)
                    b.Out(at(i, k), at(i, k + 1), at(i + 1, k), inside);
                else
                    b.QuadOut(at(i, k), at(i + 1, k), at(i + 1, k + 1), at(i, k + 1), inside);
            }
        }
        // The loop ended in sub-mesh 1, so the stalk's end cap has to switch back to the cup's.
        b.Sub(0);
        for (int k = 0; k < sides; ++k) b.Out({0, 0, 0}, at(0, k), at(0, k + 1), {0.5f, 0, 0});
        return b.Finish("primitive:Bud");
    }();
    return mesh;
}

// Names must match exactly and carry no "primitive:" prefix, which appears only in the mesh's own
// name. An unknown name gives null. A new model needs a line here to be found by name.
std::shared_ptr<Mesh> ByName(std::string_view name) {
    if (name == "Branch") return Branch();
    if (name == "Leaf") return Leaf();
    if (name == "Petal") return Petal();
    if (name == "Flower") return Flower();
    if (name == "SpiderBody") return SpiderBody();
    if (name == "SpiderLeg") return SpiderLeg();
    if (name == "FlyBody") return FlyBody();
    if (name == "FlyWing") return FlyWing();
    if (name == "Spiky") return Spiky();
    if (name == "Coin") return Coin();
    if (name == "Star") return Star();
    if (name == "Bough") return Bough();
    if (name == "LeafCluster") return LeafCluster();
    if (name == "Foliage") return Foliage();
    if (name == "WaspBody") return WaspBody();
    if (name == "Bud") return Bud();
    return nullptr;
}

// Passes on only the address of the lookup; no mesh is built until its name is asked for or its
// function is called.
void Register() {
    Primitives::AddSource(&ByName);
}

}  // namespace GameMeshes

}  // namespace sg
