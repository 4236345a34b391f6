#pragma once
// What the sand and the sea surfaces share: one mesh over a square surface, flat strips around a
// detailed window of cells that follows a tracked object. Window moves are incremental: vertices
// that stay in the layout keep their slot and height, slots of points that left are reused.
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/mesh_filter.h"
#include "engine/graphics/mesh_renderer.h"

namespace Foundation {

// An integer grid key of a surface point: its coordinates truncated toward zero.
struct WaveKey {
    int x = 0;
    int z = 0;
    bool operator==(const WaveKey&) const = default;
};

class WaveField {
public:
    // Half the side of the whole surface, side of a window cell, cells per window side.
    float WIDTH_POl_SEA;
    float SIZE_WAVE;
    int COUNT_WIDTH_WAVE;
    int CenterWAVE_X = 0;
    int CenterWAVE_Z = 0;
    float endWave_x1 = 0, endWave_x2 = 0, endWave_z1 = 0, endWave_z2 = 0;
    sg::MeshFilter* meshFilter = nullptr;
    sg::MeshRenderer* meshRenderer = nullptr;
    std::shared_ptr<sg::Mesh> mesh;
    std::vector<sg::Vector3> newVertices;
    std::vector<sg::Vector2> newUV;
    std::vector<WaveKey> posVertices;
    std::vector<int> newTriangles;
    std::vector<bool> isVerticesSAME;

    // Moves the window to the cell of (x, z); the centre is kept so far inside the surface that
    // the window never touches its border, which keeps the number of points the same.
    void NewCenter(float x, float z);
    // The point of the surface above or below pos (height 0 outside the window).
    sg::Vector3 Get_PosWave(sg::Vector3 pos) const;
    // The unit normal of the surface there (straight up outside the window).
    sg::Vector3 Get_Normal(sg::Vector3 pos) const;
    // The point of the segment origin-end nearest to point (in x and y).
    static sg::Vector2 FindNearestPointOnLine(sg::Vector2 origin, sg::Vector2 end, sg::Vector2 point);

    bool IsBuilt() const { return built; }
    // Index of the vertex with that key, or -1.
    int FindKey(WaveKey key) const;
    // The largest distance of the centre from 0 on each axis that keeps the window strictly inside.
    int MaxCenter() const;

protected:
    WaveField(float width, float size, int count)
        : WIDTH_POl_SEA(width), SIZE_WAVE(size), COUNT_WIDTH_WAVE(count) {}
    virtual ~WaveField() = default;

    // Height of a newly added point.
    virtual float NewHeight(bool windowPoint) = 0;
    // A slot was given to another point during a window move.
    virtual void SlotReused(int /*slot*/) {}
    // The window has moved.
    virtual void OnMoved() {}
    // The window centre for a tracked position on one axis.
    virtual int CenterFor(float v) const;
    // The lowest, highest and third corner of the lookup cell of (x, z); false outside the window
    // or where the lowest corner has no vertex.
    bool LookupCell(float x, float z, int& l, int& h, int& t, bool& tOnZ) const;
    // Whether the lookup takes floor and ceiling of the coordinates (else cells of SIZE_WAVE).
    bool unitCells = false;

    // Builds the layout at the current centre and writes the mesh (at the first frame).
    void FirstBuild();
    void WriteMesh();

private:
    enum class Pass { First, Flag, Move };
    void Layout(Pass pass);
    void AddQuad(Pass pass, float xa, float xb, float za, float zb, bool window);
    int AddPoint(Pass pass, float x, float z, bool window);
    void UpdateEdges();
    bool built = false;
};

}  // namespace Foundation
