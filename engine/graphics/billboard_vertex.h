#pragma once
// One corner of the camera-facing quads that trails and particles are drawn with: a world
// position, a texture coordinate across the quad (0..1 both ways) and a colour with its alpha.
// Their builders append two triangles (six corners) per quad, so that a list of them is drawn
// as plain triangles.
#include "engine/core/math.h"

namespace sg {

struct BillboardVertex {
    Vector3 position;
    float u = 0, v = 0;
    Color color;
};

}  // namespace sg
