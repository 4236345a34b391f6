#pragma once
// Conversions from a window's event coordinates to the input model's pixels (y up, (0, 0) the
// lower-left pixel). The window reports the mouse in window units with y down, which differ from
// pixels on high-density displays, and touches normalised to [0, 1] with y down.
#include "engine/core/math.h"

namespace sg {

// Pixel size of a window and its size in the units of its mouse events.
struct WindowMetrics {
    int windowWidth = 1;   // window units
    int windowHeight = 1;  // window units
    int pixelWidth = 1;    // pixels
    int pixelHeight = 1;   // pixels
};

// A mouse position in window units (y down) as pixels with y up.
inline Vector2 MouseToPixels(float x, float y, const WindowMetrics& m) {
    const float sx = m.windowWidth > 0 ? float(m.pixelWidth) / float(m.windowWidth) : 1.0f;
    const float sy = m.windowHeight > 0 ? float(m.pixelHeight) / float(m.windowHeight) : 1.0f;
    return {x * sx, float(m.pixelHeight - 1) - y * sy};
}

// A touch position normalised to [0, 1] (y down) as pixels with y up: (0, 0) is the top-left
// corner, which becomes (0, height - 1); (1, 1) becomes (width - 1, 0).
inline Vector2 FingerToPixels(float normalisedX, float normalisedY, const WindowMetrics& m) {
    return {normalisedX * float(m.pixelWidth - 1), (1.0f - normalisedY) * float(m.pixelHeight - 1)};
}

}  // namespace sg
