#pragma once
// The OpenGL API every renderer file calls. On the desktop it comes through libepoxy, which
// serves an OpenGL 3.3 core context and an OpenGL ES 3 one alike; in the browser it is the
// OpenGL ES 3.0 API over WebGL 2. Renderer code calls only what both offer.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
