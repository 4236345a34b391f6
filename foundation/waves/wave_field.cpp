/*
 * Keeps a square surface made of four large border quads around a fine window of cells, and moves
 * that window to a new centre. FirstBuild creates the points; until it has run, NewCenter does
 * nothing. NewCenter walks the layout twice, first flagging the points that stay, then writing the
 * new points into the slots left over, so a vertex that stays keeps its index and height.
 * Get_PosWave and Get_Normal read the same vertices through LookupCell.
 */
#include "foundation/waves/wave_field.h"

#include <cmath>

namespace Foundation {

using sg::Vector2;
using sg::Vector3;

namespace {
// The cast drops fractions toward zero, so keys tell points apart only while the layout's
// coordinates are whole numbers.
WaveKey KeyOf(float x, float z) {
    return {static_cast<int>(x), static_cast<int>(z)};
}
float Dist(float x, float z, Vector3 p) {
    return std::sqrt((x - p.x) * (x - p.x) + (z - p.z) * (z - p.z));
}
}  // namespace

// A linear scan, run for each quad corner: a window of 10 x 10 cells has 104 quads, so one layout
// pass makes 416 scans over 129 points.
int WaveField::FindKey(WaveKey key) const {
    for (std::size_t i = 0; i < posVertices.size(); ++i)
        if (posVertices[i] == key) return static_cast<int>(i);
    return -1;
}

// Half-width 1000 with 10 cells of 20: half is 100, c starts at 900, 900 + 100 touches the border,
// so the result is 880. A window touching the border would merge points and change their number.
int WaveField::MaxCenter() const {
    const float half = SIZE_WAVE * static_cast<float>(COUNT_WIDTH_WAVE) / 2;
    // the largest whole number of cells with centre + half strictly below the border
    float c = std::floor((WIDTH_POl_SEA - half) / SIZE_WAVE) * SIZE_WAVE;
    if (c + half >= WIDTH_POl_SEA) c -= SIZE_WAVE;
    return c > 0 ? static_cast<int>(c) : 0;
}

int WaveField::CenterFor(float v) const {
    // Under the default rounding mode ties go to the even cell: with cells of 20, both 30 and 50
    // give 40.
    return static_cast<int>(std::nearbyint(v / SIZE_WAVE) * SIZE_WAVE);
}

void WaveField::UpdateEdges() {
    const float half = SIZE_WAVE * static_cast<float>(COUNT_WIDTH_WAVE) / 2;
    endWave_x1 = static_cast<float>(CenterWAVE_X) - half;
    endWave_x2 = static_cast<float>(CenterWAVE_X) + half;
    endWave_z1 = static_cast<float>(CenterWAVE_Z) - half;
    endWave_z2 = static_cast<float>(CenterWAVE_Z) + half;
}

int WaveField::AddPoint(Pass pass, float x, float z, bool window) {
    const WaveKey key = KeyOf(x, z);
    const int found = FindKey(key);
    if (pass == Pass::Flag) {
        if (found >= 0) isVerticesSAME[static_cast<std::size_t>(found)] = true;
        return found;
    }
    // A corner shared by several quads is stored once. The first quad to reach it decides the
    // window argument, so in the first build the window's corners count as border points.
    if (found >= 0) return found;
    if (pass == Pass::First) {
        newVertices.emplace_back(x, NewHeight(window), z);
        posVertices.push_back(key);
        newUV.emplace_back(x / WIDTH_POl_SEA, z / WIDTH_POl_SEA);
        return static_cast<int>(newVertices.size()) - 1;
    }
    // Takes the highest slot not flagged. Moving a 10 x 10 window by one cell along x frees 11
    // slots, and the 11 new points fill them.
    int slot = static_cast<int>(isVerticesSAME.size()) - 1;
    while (slot >= 0 && isVerticesSAME[static_cast<std::size_t>(slot)]) --slot;
    if (slot < 0) {
        // Only reachable if the layout had more points than slots, which the clamped centre prevents.
        newVertices.emplace_back(x, NewHeight(window), z);
        posVertices.push_back(key);
        newUV.emplace_back(x / WIDTH_POl_SEA, z / WIDTH_POl_SEA);
        isVerticesSAME.push_back(true);
        return static_cast<int>(newVertices.size()) - 1;
    }
    const auto s = static_cast<std::size_t>(slot);
    isVerticesSAME[s] = true;
    newVertices[s] = Vector3(x, NewHeight(window), z);
    posVertices[s] = key;
    newUV[s] = Vector2(x / WIDTH_POl_SEA, z / WIDTH_POl_SEA);
    // Called after the slot is fully written, so the override sees the new vertex.
    SlotReused(slot);
    return slot;
}

void WaveField::AddQuad(Pass pass, float xa, float xb, float za, float zb, bool window) {
    const int p1 = AddPoint(pass, xa, za, window);
    const int p2 = AddPoint(pass, xa, zb, window);
    const int p3 = AddPoint(pass, xb, zb, window);
    const int p4 = AddPoint(pass, xb, za, window);
    // The flag pass may return -1 for a corner that does not exist yet, so its indices must not
    // reach the triangles.
    if (pass == Pass::Flag) return;
    // Both triangles share the diagonal from (xa, za) to (xb, zb); LookupCell relies on this
    // split.
    newTriangles.insert(newTriangles.end(), {p1, p2, p3, p1, p3, p4});
}

void WaveField::Layout(Pass pass) {
    const float W = WIDTH_POl_SEA;
    AddQuad(pass, -W, W, -W, endWave_z1, false);
    AddQuad(pass, -W, endWave_x1, endWave_z1, endWave_z2, false);
    AddQuad(pass, endWave_x2, W, endWave_z1, endWave_z2, false);
    AddQuad(pass, -W, W, endWave_z2, W, false);
    const float half = SIZE_WAVE * static_cast<float>(COUNT_WIDTH_WAVE) / 2;
    const float cx = static_cast<float>(CenterWAVE_X), cz = static_cast<float>(CenterWAVE_Z);
    for (int i = 0; i < COUNT_WIDTH_WAVE; ++i) {
        const float x = cx - half + SIZE_WAVE * static_cast<float>(i);
        for (int j = 0; j < COUNT_WIDTH_WAVE; ++j) {
            const float z = cz - half + SIZE_WAVE * static_cast<float>(j);
            AddQuad(pass, x, x + SIZE_WAVE, z, z + SIZE_WAVE, true);
        }
    }
}

void WaveField::FirstBuild() {
    CenterWAVE_X = 0;
    CenterWAVE_Z = 0;
    UpdateEdges();
    newVertices.clear();
    newUV.clear();
    posVertices.clear();
    newTriangles.clear();
    Layout(Pass::First);
    // Sized only now, since the layout decides the number of points; later passes index it by
    // vertex.
    isVerticesSAME.assign(newVertices.size(), false);
    built = true;
}

void WaveField::WriteMesh() {
    if (!mesh) return;
    mesh->Clear();
    mesh->SetVertices(newVertices);
    mesh->SetUVs(newUV);
    mesh->SetTriangles(newTriangles);
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    mesh->Optimize();
}

void WaveField::NewCenter(float x, float z) {
    if (!built) return;
    const int limit = MaxCenter();
    auto clamp = [limit](int c) { return c > limit ? limit : c < -limit ? -limit : c; };
    const int cx = clamp(CenterFor(x)), cz = clamp(CenterFor(z));
    if (cx == CenterWAVE_X && cz == CenterWAVE_Z) return;
    CenterWAVE_X = cx;
    CenterWAVE_Z = cz;
    // Layout reads these edges for the border quads, so they must match the new centre before
    // either pass.
    UpdateEdges();
    std::fill(isVerticesSAME.begin(), isVerticesSAME.end(), false);
    Layout(Pass::Flag);
    newTriangles.clear();
    Layout(Pass::Move);
    OnMoved();
}

// Finds the triangle under a point: l and h are the ends of the cell's diagonal, t the third
// corner. The indices may be used only when it returns true.
bool WaveField::LookupCell(float x, float z, int& l, int& h, int& t, bool& tOnZ) const {
    if (!(endWave_x1 < x && x < endWave_x2 && endWave_z1 < z && z < endWave_z2)) return false;
    float a, b, a2, b2;
    if (unitCells) {
        a = std::floor(x);
        b = std::floor(z);
        a2 = std::ceil(x);
        b2 = std::ceil(z);
    } else {
        a = std::floor(x / SIZE_WAVE) * SIZE_WAVE;
        b = std::floor(z / SIZE_WAVE) * SIZE_WAVE;
        a2 = a + SIZE_WAVE;
        b2 = b + SIZE_WAVE;
    }
    l = FindKey(KeyOf(a, b));
    if (l < 0) return false;
    h = FindKey(KeyOf(a2, b2));
    // Picks the off-diagonal corner nearer to the point. In the cell 0 to 20, point (5, 15) is 10
    // from (0, 20) and 30 from (20, 0), so t is (0, 20).
    tOnZ = std::fabs(x - a) + std::fabs(z - b2) < std::fabs(x - a2) + std::fabs(z - b);
    t = tOnZ ? FindKey(KeyOf(a, b2)) : FindKey(KeyOf(a2, b));
    return h >= 0 && t >= 0;
}

Vector2 WaveField::FindNearestPointOnLine(Vector2 origin, Vector2 end, Vector2 point) {
    Vector2 direction = end - origin;
    const float length = direction.magnitude();
    if (length <= 0) return origin;
    direction = direction * (1 / length);
    const float along = sg::Mathf::Clamp(Vector2::Dot(point - origin, direction), 0, length);
    return origin + direction * along;
}

// Blends by distance, first along the diagonal, then toward the third corner. With heights L 0, H
// 2 and T 3, point (5, 15) of the cell 0 to 20 gets 1 on the diagonal and then 2, halfway to T.
// Outside the window the height is 0.
Vector3 WaveField::Get_PosWave(Vector3 pos) const {
    int l, h, t;
    bool tOnZ;
    if (!LookupCell(pos.x, pos.z, l, h, t, tOnZ)) return Vector3(pos.x, 0, pos.z);
    const Vector3 L = newVertices[static_cast<std::size_t>(l)];
    const Vector3 H = newVertices[static_cast<std::size_t>(h)];
    const Vector3 T = newVertices[static_cast<std::size_t>(t)];
    const float d1 = Dist(pos.x, pos.z, L), d2 = Dist(pos.x, pos.z, H), d3 = Dist(pos.x, pos.z, T);
    // where the corners coincide (a whole-numbered point of the sea) the vertex's own height
    const float yDiag = d1 + d2 > 0 ? sg::Mathf::Lerp(L.y, H.y, d1 / (d1 + d2)) : L.y;
    const Vector2 near = FindNearestPointOnLine({L.x, L.z}, {H.x, H.z}, {pos.x, pos.z});
    const float d4 = Vector2::Distance(near, {pos.x, pos.z});
    const float y = d3 + d4 > 0 ? sg::Mathf::Lerp(yDiag, T.y, d4 / (d3 + d4)) : yDiag;
    return Vector3(pos.x, y, pos.z);
}

Vector3 WaveField::Get_Normal(Vector3 pos) const {
    int l, h, t;
    bool tOnZ;
    if (!LookupCell(pos.x, pos.z, l, h, t, tOnZ)) return Vector3(0, 1, 0);
    const Vector3 L = newVertices[static_cast<std::size_t>(l)];
    const Vector3 H = newVertices[static_cast<std::size_t>(h)];
    const Vector3 T = newVertices[static_cast<std::size_t>(t)];
    // The operands swap with the side of the diagonal so that the normal points up in both
    // triangles. Coinciding corners give a zero vector, replaced by straight up.
    const Vector3 n = tOnZ ? Vector3::Cross(T - L, H - L) : Vector3::Cross(H - L, T - L);
    return n.magnitude() > 0 ? n.normalized() : Vector3(0, 1, 0);
}

}  // namespace Foundation
