#pragma once
// Shader programs written once for the two shading languages the renderer runs on: GLSL 3.30
// core on desktop OpenGL and GLSL ES 3.00 on OpenGL ES 3 and WebGL 2. A shader source has no
// #version line; the preamble of the dialect goes before it (as a source string of its own, so
// that the lines an info log names are the source's own).
#include <string>

namespace sg {

enum class GlslDialect { Core330, Es300 };

// The dialect of the context current now: ES where GL_VERSION begins with "OpenGL ES" (WebGL 2
// reports "OpenGL ES 3.0 (WebGL 2.0)").
GlslDialect CurrentGlslDialect();
// "#version 330 core", or "#version 300 es" and the default precisions ES asks for.
const char* GlslPreamble(GlslDialect dialect);

// Compiles both stages and links them into a program (the current context's id). An
// EngineError when a stage does not compile or the program does not link, naming the program,
// the stage and the dialect, with the driver's info log.
unsigned LinkProgram(GlslDialect dialect, const char* vertexSource, const char* fragmentSource,
                     const std::string& name);

}  // namespace sg
