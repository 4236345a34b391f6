/*
 * Turns a vertex and a fragment source into a linked GL program. LinkProgram has Compile build
 * each stage from two strings, the dialect's preamble and the caller's source, and a failure
 * leaves as an EngineError with the text InfoLog reads back. GL objects made before a failure are
 * deleted before the throw.
 */
#include "engine/render/gl_program.h"

#include <cstring>

#include "engine/core/engine.h"
#include "engine/render/gl.h"

namespace sg {

namespace {

const char* DialectName(GlslDialect d) {
    return d == GlslDialect::Es300 ? "GLSL ES 3.00" : "GLSL 3.30 core";
}

std::string InfoLog(unsigned id, bool program) {
    GLint length = 0;
    if (program)
        glGetProgramiv(id, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(id, GL_INFO_LOG_LENGTH, &length);
    // The length GL reports counts the closing zero, so 1 means an empty log just as 0 does.
    if (length <= 1) return "(the driver gave no log)";
    std::string log(std::size_t(length), '\0');
    if (program)
        glGetProgramInfoLog(id, length, nullptr, log.data());
    else
        glGetShaderInfoLog(id, length, nullptr, log.data());
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n' || log.back() == ' ')) log.pop_back();
    return log;
}

unsigned Compile(GLenum stage, GlslDialect dialect, const char* source, const std::string& name) {
    const char* stageName = stage == GL_VERTEX_SHADER ? "vertex" : "fragment";
    const unsigned s = glCreateShader(stage);
    const char* parts[2] = {GlslPreamble(dialect), source};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // The log belongs to the shader object, so it is read before the object is deleted.
        const std::string log = InfoLog(s, false);
        glDeleteShader(s);
        throw EngineError("GlRenderer: the " + name + " " + stageName + " shader does not compile as " +
                          DialectName(dialect) + ":\n" + log);
    }
    return s;
}

}  // namespace

GlslDialect CurrentGlslDialect() {
#if defined(__EMSCRIPTEN__)
    return GlslDialect::Es300;
#else
    // GL gives a null string when no context is current; that case falls to Core330.
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return version && std::strncmp(version, "OpenGL ES", 9) == 0 ? GlslDialect::Es300 : GlslDialect::Core330;
#endif
}

const char* GlslPreamble(GlslDialect dialect) {
    // #line: the lines an info log names are the source's own.
    if (dialect == GlslDialect::Core330) return "#version 330 core\n#line 1\n";
    // ES has no default float precision in fragment shaders, and its samplers default to lowp.
    return "#version 300 es\n"
           "precision highp float;\n"
           "precision highp int;\n"
           "precision highp sampler2D;\n"
           "#line 1\n";
}

unsigned LinkProgram(GlslDialect dialect, const char* vertexSource, const char* fragmentSource,
                     const std::string& name) {
    const unsigned v = Compile(GL_VERTEX_SHADER, dialect, vertexSource, name);
    unsigned f = 0;
    try {
        f = Compile(GL_FRAGMENT_SHADER, dialect, fragmentSource, name);
    } catch (...) {
        // The vertex shader already exists when the fragment stage fails, and its id is known only
        // here.
        glDeleteShader(v);
        throw;
    }
    const unsigned id = glCreateProgram();
    glAttachShader(id, v);
    glAttachShader(id, f);
    glLinkProgram(id);
    // An attached shader is only marked for deletion by this; GL frees it together with the
    // program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        // Read before the program is deleted, for the log goes with it.
        const std::string log = InfoLog(id, true);
        glDeleteProgram(id);
        throw EngineError("GlRenderer: the " + name + " program does not link as " + DialectName(dialect) +
                          ":\n" + log);
    }
    return id;
}

}  // namespace sg
