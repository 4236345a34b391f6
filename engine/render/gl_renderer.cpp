#include "engine/render/gl_renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/log.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/graphics_system.h"
#include "engine/graphics/light.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/outline.h"
#include "engine/graphics/particle_system.h"
#include "engine/graphics/trail_renderer.h"
#include "engine/render/font_file.h"
#include "engine/render/font.h"
#include "engine/render/gl.h"
#include "engine/render/gl_program.h"
#include "engine/render/sprite_sheet.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_label.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace sg {

// --- the pieces ---------------------------------------------------------------------------------

struct GlRenderer::WorldVertex {
    float px, py, pz;
    float nx, ny, nz;
    float u, v;
    float r, g, b, a;
};

struct GlRenderer::GpuMesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    // Where each sub-mesh's indices start in the index buffer (-1: not triangles, not drawn),
    // and how many indices the buffer holds: every triangle sub-mesh, one after another.
    std::vector<int> subMeshFirst;
    int indexCount = 0;
    std::uint32_t version = 0;
    std::weak_ptr<Mesh> mesh;
    std::uint64_t lastFrame = 0;
    ~GpuMesh() {
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ibo);
        glDeleteVertexArrays(1, &vao);
    }
};

struct GlRenderer::DrawItem {
    GpuMesh* gpu = nullptr;  // nullptr: a range of the dynamic vertices
    Matrix4x4 model;
    int first = 0;  // index start (mesh) or first vertex (dynamic)
    int count = 0;
    Color color;
    bool lit = true;
    int shape = 0;    // 1: round soft particles
    float depth = 0;  // along the camera's forward
    int order = 0;
};

struct GlRenderer::UiVertex {
    float x, y, z;
    float u, v;
    float r, g, b, a;
    float kind;  // 0 sprite, 1 text field, 2 plain colour
};

struct GlRenderer::UiBatch {
    unsigned sprite = 0;  // texture on unit 0 (0: none yet)
    unsigned font = 0;    // texture on unit 1
    int first = 0;
    int count = 0;
};

struct GlRenderer::Program {
    unsigned id = 0;
    int viewProj = -1, model = -1, normalMatrix = -1, color = -1, lit = -1, lightDir = -1, lightColor = -1,
        ambient = -1, widthPx = -1, viewport = -1, shape = -1, top = -1, bottom = -1, depth = -1;
    ~Program() {
        if (id) glDeleteProgram(id);
    }
};

namespace {

// Every source is GLSL 3.30 core and GLSL ES 3.00 at once, without its #version line (LinkProgram
// puts the dialect's preamble before it): float literals where floats go, texture(), declared
// outputs, nothing either dialect lacks.
const char* kWorldVertex = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform vec4 uColor;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    gl_Position = uViewProj * (uModel * vec4(aPos, 1.0));
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    vColor = uColor * aColor;
}
)";

const char* kWorldFragment = R"(in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform int uLit;
uniform int uShape;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 frag;
void main() {
    vec4 c = vColor;
    if (uLit == 1) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        float d = max(dot(n, -uLightDir), 0.0);
        c.rgb *= uAmbient + uLightColor * d;
    }
    if (uShape == 1) {
        float r = length(vUv * 2.0 - 1.0);
        c.a *= 1.0 - smoothstep(0.55, 1.0, r);
    }
    if (c.a <= 0.002) discard;
    frag = c;
}
)";

const char* kOutlineVertex = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform float uWidthPx;
uniform vec2 uViewport;
void main() {
    vec4 clip = uViewProj * (uModel * vec4(aPos, 1.0));
    vec4 n = uViewProj * vec4(normalize(uNormalMatrix * aNormal), 0.0);
    vec2 dir = n.xy;
    float len = length(dir);
    if (len > 1e-6) dir /= len;
    clip.xy += dir * uWidthPx * 2.0 / uViewport * clip.w;
    gl_Position = clip;
}
)";

const char* kFlatFragment = R"(uniform vec4 uColor;
out vec4 frag;
void main() { frag = uColor; }
)";

const char* kUiVertex = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aKind;
uniform vec2 uViewport;
out vec2 vUv;
out vec4 vColor;
out float vKind;
void main() {
    gl_Position = vec4(aPos.xy / uViewport * 2.0 - 1.0, aPos.z, 1.0);
    vUv = aUv;
    vColor = aColor;
    vKind = aKind;
}
)";

// Sprites are premultiplied at load; every branch writes premultiplied colour.
const char* kUiFragment = R"(in vec2 vUv;
in vec4 vColor;
in float vKind;
uniform sampler2D uSprite;
uniform sampler2D uFont;
out vec4 frag;
void main() {
    if (vKind < 0.5) {
        frag = texture(uSprite, vUv) * vec4(vColor.rgb * vColor.a, vColor.a);
    } else if (vKind < 1.5) {
        float d = texture(uFont, vUv).r;
        float w = max(fwidth(d) * 0.75, 1e-4);
        float fill = smoothstep(0.5 - w, 0.5 + w, d);
        // Light text gets a dark rim so that it reads over any background.
        float lum = dot(vColor.rgb, vec3(0.3, 0.59, 0.11));
        float rim = lum > 0.55 ? smoothstep(0.36 - w, 0.36 + w, d) * 0.8 : 0.0;
        vec3 rimColor = vec3(0.10, 0.08, 0.09);
        float a = max(fill, rim);
        vec3 rgb = mix(rimColor * rim, vColor.rgb, fill);
        frag = vec4(rgb, a) * vColor.a;
    } else {
        frag = vec4(vColor.rgb * vColor.a, vColor.a);
    }
}
)";

const char* kBackgroundVertex = R"(out float vY;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vY = p.y * 0.5 + 0.5;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kBackgroundFragment = R"(in float vY;
uniform vec3 uTop;
uniform vec3 uBottom;
out vec4 frag;
void main() { frag = vec4(mix(uBottom, uTop, smoothstep(0.0, 1.0, vY)), 1.0); }
)";

// glClearDepthf is OpenGL ES's (and desktop OpenGL's only from 4.1); 3.3 core has glClearDepth.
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

Matrix4x4 NormalMatrixOf(const Matrix4x4& model) {
    // The inverse transpose of the upper 3x3, kept in a 4x4 (column-major; read as a mat3).
    return model.inverse();
}

void SetNormalMatrix(int location, const Matrix4x4& model) {
    const Matrix4x4 inv = NormalMatrixOf(model);
    // transpose(inverse): element (row r, col c) = inv(c, r); a mat3 is uploaded column by column.
    float m[9];
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) m[c * 3 + r] = inv.At(c, r);
    glUniformMatrix3fv(location, 1, GL_FALSE, m);
}

// Baked fonts are kept for the process: every renderer made later (a test's, a resized
// window's) shares them instead of baking the glyphs again.
std::shared_ptr<Font> LoadFont(const std::filesystem::path& path) {
    static std::unordered_map<std::string, std::weak_ptr<Font>> cache;
    static std::vector<std::shared_ptr<Font>> kept;
    auto& slot = cache[path.string()];
    if (auto f = slot.lock()) return f;
    std::shared_ptr<Font> f = Font::Load(path.string());
    slot = f;
    kept.push_back(f);
    return f;
}

}  // namespace

// --- set-up -----------------------------------------------------------------------------------

GlRenderer::GlRenderer(Options opts)
    : options(std::move(opts)), glsl(CurrentGlslDialect()), spriteLibrary(std::make_unique<SpriteLibrary>()) {
    CreatePrograms();
    spriteLibrary->LoadFolder(options.contentDir / "sprites");
    for (const SpriteSheet& sheet : spriteLibrary->Sheets()) {
        // Premultiplied, so that filtering never bleeds the colour of transparent pixels.
        std::vector<std::uint8_t> px = sheet.image.rgba;
        for (std::size_t i = 0; i < px.size(); i += 4)
            for (int c = 0; c < 3; ++c) px[i + c] = std::uint8_t((px[i + c] * px[i + 3] + 127) / 255);
        unsigned tex = 0;
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sheet.image.width, sheet.image.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, px.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        sheetTextures.push_back(tex);
    }
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    defaultFont = const_cast<Font*>(&FontNamed(""));

    glGenVertexArrays(1, &emptyVao);
    glGenVertexArrays(1, &dynamicVao);
    glGenBuffers(1, &dynamicVbo);
    glBindVertexArray(dynamicVao);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo);
    const auto stride = GLsizei(sizeof(WorldVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(WorldVertex, px)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(WorldVertex, nx)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(WorldVertex, u)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(WorldVertex, r)));

    glGenVertexArrays(1, &uiVao);
    glGenBuffers(1, &uiVbo);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    const auto uiStride = GLsizei(sizeof(UiVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, uiStride, reinterpret_cast<void*>(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, uiStride, reinterpret_cast<void*>(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, uiStride, reinterpret_cast<void*>(offsetof(UiVertex, r)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, uiStride,
                          reinterpret_cast<void*>(offsetof(UiVertex, kind)));
    glBindVertexArray(0);

    opaque.reserve(256);
    transparent.reserve(256);
    dynamicVertices.reserve(4096);
    uiVertices.reserve(8192);
    uiBatches.reserve(64);
    textQuads.reserve(512);
    textLines.reserve(16);
    outlined.reserve(16);
    particleSystems.reserve(32);
    sortedCameras.reserve(4);
    lights.reserve(4);
}

GlRenderer::~GlRenderer() {
    meshes.clear();
    for (auto& [font, tex] : fontTextures) glDeleteTextures(1, &tex);
    if (!sheetTextures.empty()) glDeleteTextures(GLsizei(sheetTextures.size()), sheetTextures.data());
    glDeleteTextures(1, &whiteTexture);
    glDeleteBuffers(1, &dynamicVbo);
    glDeleteBuffers(1, &uiVbo);
    glDeleteVertexArrays(1, &dynamicVao);
    glDeleteVertexArrays(1, &uiVao);
    glDeleteVertexArrays(1, &emptyVao);
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
    if (colorBuffer) glDeleteRenderbuffers(1, &colorBuffer);
    if (depthBuffer) glDeleteRenderbuffers(1, &depthBuffer);
}

void GlRenderer::CreatePrograms() {
    auto link = [this](const char* vs, const char* fs, const char* name) {
        auto p = std::make_unique<Program>();
        p->id = LinkProgram(glsl, vs, fs, name);
        const unsigned id = p->id;
        auto at = [id](const char* u) { return glGetUniformLocation(id, u); };
        p->viewProj = at("uViewProj");
        p->model = at("uModel");
        p->normalMatrix = at("uNormalMatrix");
        p->color = at("uColor");
        p->lit = at("uLit");
        p->lightDir = at("uLightDir");
        p->lightColor = at("uLightColor");
        p->ambient = at("uAmbient");
        p->widthPx = at("uWidthPx");
        p->viewport = at("uViewport");
        p->shape = at("uShape");
        p->top = at("uTop");
        p->bottom = at("uBottom");
        glUseProgram(id);
        glUniform1i(at("uSprite"), 0);
        glUniform1i(at("uFont"), 1);
        return p;
    };
    litProgram = link(kWorldVertex, kWorldFragment, "world");
    outlineProgram = link(kOutlineVertex, kFlatFragment, "outline");
    uiProgram = link(kUiVertex, kUiFragment, "ui");
    backgroundProgram = link(kBackgroundVertex, kBackgroundFragment, "background");
}

const Font& GlRenderer::FontNamed(const std::string& name) {
    auto it = fonts.find(name);
    if (it != fonts.end()) return *it->second;
    const std::string file = name.empty() ? "DejaVuSans-Bold" : name;
    const std::filesystem::path path = options.contentDir / "fonts" / (file + ".ttf");
    std::shared_ptr<Font> font;
    std::error_code ec;
    // A text names a font of content/fonts, never a path to some other file.
    if (!name.empty() && (!PlainFileNameProblem(name).empty() || !std::filesystem::is_regular_file(path, ec))) {
        Log::Warning("GlRenderer: no font \"" + PrintableForMessage(name) + "\" in " +
                     (options.contentDir / "fonts").string() + "; the default font draws it");
        font = LoadFont(options.contentDir / "fonts" / "DejaVuSans-Bold.ttf");
    } else if (!name.empty()) {
        // A broken font of a text is that text's problem, not the game's end.
        try {
            font = LoadFont(path);
        } catch (const EngineError& e) {
            Log::Warning(std::string("GlRenderer: ") + e.what() + "; the default font draws it");
            font = LoadFont(options.contentDir / "fonts" / "DejaVuSans-Bold.ttf");
        }
    } else {
        font = LoadFont(path);
    }
    unsigned tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font->atlasWidth(), font->atlasHeight(), 0, GL_RED,
                 GL_UNSIGNED_BYTE, font->atlas().data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    Font& ref = *font;
    if (fontTextures.count(&ref))
        glDeleteTextures(1, &tex);
    else
        fontTextures[&ref] = tex;
    fonts[name] = std::move(font);
    return ref;
}

void GlRenderer::EnsureTarget(int width, int height) {
    if (options.target == Target::Window) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        targetWidth = width;
        targetHeight = height;
        return;
    }
    if (framebuffer && width == targetWidth && height == targetHeight) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        return;
    }
    if (!framebuffer) {
        glGenFramebuffers(1, &framebuffer);
        glGenRenderbuffers(1, &colorBuffer);
        glGenRenderbuffers(1, &depthBuffer);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw EngineError("GlRenderer: the offscreen framebuffer " + std::to_string(width) + "x" +
                          std::to_string(height) + " is not complete");
    targetWidth = width;
    targetHeight = height;
}

// --- the frame --------------------------------------------------------------------------------

void GlRenderer::Render(Engine& engine) {
    const auto started = std::chrono::steady_clock::now();
    ++frameNumber;
    frameStats.drawCalls = 0;
    frameStats.triangles = 0;
    frameStats.meshUploads = 0;
    const int width = std::max(1, engine.screenWidth);
    const int height = std::max(1, engine.screenHeight);
    EnsureTarget(width, height);
    glViewport(0, 0, width, height);
    glFrontFace(GL_CW);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);

    // The scene's light: the first enabled directional light.
    lights.clear();
    engine.FindObjectsOfType<Light>(lights);
    lightDirection = Vector3{0.3f, -0.6f, 0.75f}.normalized();
    lightColor = Color{0.75f, 0.75f, 0.72f, 1};
    for (Light* l : lights)
        if (l->isActiveAndEnabled() && l->type == Light::Type::Directional) {
            lightDirection = l->transform()->forward().normalized();
            lightColor =
                Color{l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity, 1};
            break;
        }

    GraphicsSystem& graphics = GraphicsSystem::Of(engine);
    sortedCameras.clear();
    for (Camera* c : graphics.Cameras())
        if (c && c->isActiveAndEnabled()) Push(sortedCameras, c);
    // Insertion sort: stable, and allocates nothing (std::stable_sort takes a buffer).
    for (std::size_t i = 1; i < sortedCameras.size(); ++i)
        for (std::size_t j = i; j > 0 && sortedCameras[j]->depth < sortedCameras[j - 1]->depth; --j)
            std::swap(sortedCameras[j], sortedCameras[j - 1]);
    if (sortedCameras.empty()) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    for (std::size_t i = 0; i < sortedCameras.size(); ++i) DrawCamera(engine, *sortedCameras[i], i == 0);

    // Overlay canvases (and camera canvases without a camera) over everything.
    BeginUi();
    for (Canvas* canvas : UiSystem::Of(engine).RootCanvasesInDrawOrder()) {
        const bool throughCamera = canvas->renderMode == Canvas::RenderMode::ScreenSpaceCamera &&
                                   canvas->worldCamera.get() && canvas->worldCamera->isActiveAndEnabled();
        if (!throughCamera) CollectCanvas(*canvas, 0.0f);
    }
    CollectOverlayText(0.0f);
    FlushUi(false);

    // Meshes not drawn for a while (or whose asset is gone) give their buffers back.
    if (frameNumber % 300 == 0) {
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (it->second->mesh.expired() || frameNumber - it->second->lastFrame > 600)
                it = meshes.erase(it);
            else
                ++it;
        }
    }
    glBindVertexArray(0);
    frameStats.renderMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

void GlRenderer::DrawBackground(const Camera& camera) {
    const Color bg = camera.backgroundColor;
    auto lift = [](float v, float k, float add) { return std::min(1.0f, v * k + add * v); };
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glUseProgram(backgroundProgram->id);
    glUniform3f(backgroundProgram->top, lift(bg.r, 1.08f, 0.10f), lift(bg.g, 1.08f, 0.10f),
                lift(bg.b, 1.08f, 0.10f));
    glUniform3f(backgroundProgram->bottom, bg.r * 0.86f, bg.g * 0.86f, bg.b * 0.86f);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++frameStats.drawCalls;
    glDepthMask(GL_TRUE);
}

void GlRenderer::DrawCamera(Engine& engine, Camera& camera, bool first) {
    const Matrix4x4 view = camera.worldToCameraMatrix();
    const Matrix4x4 projection = camera.projectionMatrix();
    viewProjection = projection * view;
    const Transform* t = camera.transform();
    cameraPosition = t->position();
    cameraForward = t->forward();
    cameraRight = t->right();
    cameraUp = t->up();

    ClearDepthToFar(glsl);
    glClearStencil(0);
    if (first) {
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        DrawBackground(camera);
    } else {
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }

    CollectWorld(engine, camera);
    DrawOpaque();
    DrawOutlines(engine);

    // Canvases seen through this camera, at their plane distance (behind what is nearer).
    BeginUi();
    bool any = false;
    for (Canvas* canvas : UiSystem::Of(engine).RootCanvasesInDrawOrder())
        if (canvas->renderMode == Canvas::RenderMode::ScreenSpaceCamera &&
            canvas->worldCamera.get() == &camera) {
            const Vector4 clip = projection * Vector4{0, 0, -canvas->planeDistance, 1};
            const float depth = clip.w != 0 ? std::clamp(clip.z / clip.w, -1.0f, 1.0f) : 0.0f;
            CollectCanvas(*canvas, depth);
            any = true;
        }
    if (any) FlushUi(true);

    DrawTransparent(camera);
}

GlRenderer::GpuMesh* GlRenderer::Upload(const std::shared_ptr<Mesh>& mesh) {
    auto it = meshes.find(mesh.get());
    GpuMesh* gpu = it == meshes.end() ? nullptr : it->second.get();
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
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu->ibo);
        const GLsizei stride = 8 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
        glDisableVertexAttribArray(3);
        glVertexAttrib4f(3, 1, 1, 1, 1);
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
        const Vector3 ni = i < n.size() ? n[i] : Vector3{0, 0, -1};
        o[3] = ni.x;
        o[4] = ni.y;
        o[5] = ni.z;
        const Vector2 ti = i < uv.size() ? uv[i] : Vector2{0, 0};
        o[6] = ti.x;
        o[7] = ti.y;
    }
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
    gpu->subMeshFirst.assign(subMeshes, -1);
    uploadIndices.clear();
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
    glBindVertexArray(0);
    ++frameStats.meshUploads;
    return gpu;
}

void GlRenderer::CollectWorld(Engine& engine, const Camera& camera) {
    opaque.clear();
    transparent.clear();
    outlined.clear();
    dynamicVertices.clear();
    for (Renderer* r : GraphicsSystem::Of(engine).Renderers()) {
        if (!r || !r->isVisible() || !r->isActiveAndEnabled()) continue;
        if (!camera.cullingMask.Contains(r->gameObject()->layer)) continue;
        if (auto* trail = dynamic_cast<TrailRenderer*>(r)) {
            BuildTrail(*trail, camera);
            continue;
        }
        auto* meshRenderer = dynamic_cast<MeshRenderer*>(r);
        if (!meshRenderer) continue;
        MeshFilter* filter = meshRenderer->meshFilter();
        if (!filter) continue;
        const std::shared_ptr<Mesh>& mesh = filter->sharedMesh();
        if (!mesh || mesh->vertexCount() == 0 || mesh->triangles().empty()) continue;
        GpuMesh* gpu = Upload(mesh);
        const Matrix4x4 model = r->transform()->localToWorldMatrix();
        const auto& materials = r->sharedMaterials();
        const float depth = Vector3::Dot(r->bounds().center - cameraPosition, cameraForward);
        const int subMeshes = std::max(1, mesh->subMeshCount());
        for (int s = 0; s < subMeshes; ++s) {
            DrawItem item;
            item.gpu = gpu;
            item.model = model;
            if (mesh->subMeshCount() == 0) {
                item.first = 0;
                item.count = int(mesh->triangles().size());
            } else {
                const SubMeshDescriptor& d = mesh->GetSubMesh(s);
                if (d.topology != MeshTopology::Triangles || d.indexCount == 0) continue;
                item.first = gpu->subMeshFirst[std::size_t(s)];
                item.count = d.indexCount;
            }
            const Material* m =
                materials.empty()
                    ? nullptr
                    : materials[std::min<std::size_t>(std::size_t(s), materials.size() - 1)].get();
            item.color = m ? m->color() : Color::white();
            const bool see = m && m->shader == "Transparent";
            item.lit = m ? m->shader == "Lit" : true;
            item.depth = depth;
            if (see || item.color.a < 0.999f)
                Push(transparent, item);
            else
                Push(opaque, item);
        }
        if (const Outline* o = r->gameObject()->GetComponentInParent<Outline>())
            if (o->enabled()) Push(outlined, Outlined{meshRenderer, o->color, o->width});
    }
    BuildParticles(engine, camera);
}

void GlRenderer::DrawOpaque() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    const Program& p = *litProgram;
    glUseProgram(p.id);
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, viewProjection.m);
    glUniform3f(p.lightDir, lightDirection.x, lightDirection.y, lightDirection.z);
    glUniform3f(p.lightColor, lightColor.r, lightColor.g, lightColor.b);
    glUniform3f(p.ambient, options.ambient.r, options.ambient.g, options.ambient.b);
    glUniform1i(p.shape, 0);
    for (const DrawItem& item : opaque) {
        glUniformMatrix4fv(p.model, 1, GL_FALSE, item.model.m);
        SetNormalMatrix(p.normalMatrix, item.model);
        glUniform4f(p.color, item.color.r, item.color.g, item.color.b, 1.0f);
        glUniform1i(p.lit, item.lit ? 1 : 0);
        glBindVertexArray(item.gpu->vao);
        glDrawElements(GL_TRIANGLES, item.count, GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(std::uintptr_t(item.first) * sizeof(int)));
        ++frameStats.drawCalls;
        frameStats.triangles += item.count / 3;
    }
}

void GlRenderer::DrawOutlines(Engine&) {
    if (outlined.empty()) return;
    // Every outlined silhouette marks the stencil; the bands are drawn where none was marked.
    glEnable(GL_STENCIL_TEST);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    const Program& p = *outlineProgram;
    glUseProgram(p.id);
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, viewProjection.m);
    glUniform2f(p.viewport, float(targetWidth), float(targetHeight));
    auto drawAll = [&](bool band) {
        for (const Outlined& o : outlined) {
            const MeshFilter* filter = o.renderer->meshFilter();
            if (!filter || !filter->sharedMesh()) continue;
            auto found = meshes.find(filter->sharedMesh().get());
            if (found == meshes.end()) continue;
            const Matrix4x4 model = o.renderer->transform()->localToWorldMatrix();
            glUniformMatrix4fv(p.model, 1, GL_FALSE, model.m);
            SetNormalMatrix(p.normalMatrix, model);
            glUniform1f(p.widthPx, band ? o.width : 0.0f);
            glUniform4f(p.color, o.color.r, o.color.g, o.color.b, 1.0f);
            glBindVertexArray(found->second->vao);
            const int count = found->second->indexCount;
            glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
            ++frameStats.drawCalls;
            frameStats.triangles += count / 3;
        }
    };
    glStencilFunc(GL_ALWAYS, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    drawAll(false);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    drawAll(true);
    glDisable(GL_STENCIL_TEST);
    glDepthMask(GL_TRUE);
}

void GlRenderer::BuildTrail(const TrailRenderer& trail, const Camera&) {
    const auto& points = trail.points();
    if (points.size() < 1) return;
    const auto& materials = trail.sharedMaterials();
    const Color base = materials.empty() || !materials[0] ? Color::white() : materials[0]->color();
    const int first = int(dynamicVertices.size());
    const float life = std::max(trail.time, 1e-4f);
    const Vector3 head = trail.transform()->position();
    const std::size_t n = points.size();
    auto pointAt = [&](std::size_t i, Vector3& p, float& age) {
        if (i < n) {
            p = points[i].position;
            age = points[i].age;
        } else {
            p = head;
            age = 0;
        }
    };
    for (std::size_t i = 0; i < n; ++i) {
        Vector3 a, b;
        float ageA = 0, ageB = 0;
        pointAt(i, a, ageA);
        pointAt(i + 1, b, ageB);
        Vector3 dir = b - a;
        if (dir.sqrMagnitude() < 1e-10f) continue;
        Vector3 side = Vector3::Cross(dir, cameraForward);
        if (side.sqrMagnitude() < 1e-10f) continue;
        side = side.normalized();
        const float ta = Mathf::Clamp01(ageA / life), tb = Mathf::Clamp01(ageB / life);
        const float wa = Mathf::Lerp(trail.startWidth, trail.endWidth, ta) * 0.5f;
        const float wb = Mathf::Lerp(trail.startWidth, trail.endWidth, tb) * 0.5f;
        const float aa = base.a * (1 - ta), ab = base.a * (1 - tb);
        const Vector3 q[4] = {a - side * wa, a + side * wa, b + side * wb, b - side * wb};
        const float alpha[4] = {aa, aa, ab, ab};
        const int order[6] = {0, 1, 2, 0, 2, 3};
        for (int k : order)
            Push(dynamicVertices,
                 WorldVertex{q[k].x, q[k].y, q[k].z, 0, 0, -1, 0.5f, 0.5f, base.r, base.g, base.b, alpha[k]});
    }
    const int count = int(dynamicVertices.size()) - first;
    if (count == 0) return;
    DrawItem item;
    item.first = first;
    item.count = count;
    item.color = Color::white();
    item.lit = false;
    item.depth = Vector3::Dot(head - cameraPosition, cameraForward);
    Push(transparent, item);
}

void GlRenderer::BuildParticles(Engine& engine, const Camera& camera) {
    particleSystems.clear();
    engine.FindObjectsOfType<ParticleSystem>(particleSystems);
    for (ParticleSystem* ps : particleSystems) {
        if (!ps->isActiveAndEnabled() || ps->particleCount() == 0) continue;
        if (!camera.cullingMask.Contains(ps->gameObject()->layer)) continue;
        const int first = int(dynamicVertices.size());
        for (const ParticleSystem::Particle& p : ps->particles()) {
            const float half = p.size * 0.5f;
            const float left = p.lifetime - p.age;
            const float fade = p.lifetime > 0 ? Mathf::Clamp01(left / (0.3f * p.lifetime)) : 1.0f;
            const Color c{p.color.r, p.color.g, p.color.b, p.color.a * fade};
            const Vector3 r = cameraRight * half, u = cameraUp * half;
            const Vector3 q[4] = {p.position - r - u, p.position - r + u, p.position + r + u,
                                  p.position + r - u};
            const float uv[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            const int order[6] = {0, 1, 2, 0, 2, 3};
            for (int k : order)
                Push(dynamicVertices,
                     WorldVertex{q[k].x, q[k].y, q[k].z, 0, 0, -1, uv[k][0], uv[k][1], c.r, c.g, c.b, c.a});
        }
        DrawItem item;
        item.first = first;
        item.count = int(dynamicVertices.size()) - first;
        item.color = Color::white();
        item.lit = false;
        item.shape = 1;
        item.depth = Vector3::Dot(ps->transform()->position() - cameraPosition, cameraForward);
        Push(transparent, item);
    }
}

void GlRenderer::DrawTransparent(const Camera&) {
    if (transparent.empty()) return;
    // Farthest first; items at the same depth keep the order they were gathered in.
    for (std::size_t i = 0; i < transparent.size(); ++i) transparent[i].order = int(i);
    std::sort(transparent.begin(), transparent.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
    });
    if (!dynamicVertices.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo);
        const std::size_t bytes = dynamicVertices.size() * sizeof(WorldVertex);
        if (bytes > dynamicCapacity) {
            dynamicCapacity = std::max(bytes, dynamicCapacity * 2);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(dynamicCapacity), nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), dynamicVertices.data());
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const Program& p = *litProgram;
    glUseProgram(p.id);
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, viewProjection.m);
    const Matrix4x4 identity;
    for (const DrawItem& item : transparent) {
        glUniform1i(p.lit, item.lit ? 1 : 0);
        glUniform1i(p.shape, item.shape);
        glUniform4f(p.color, item.color.r, item.color.g, item.color.b, item.color.a);
        if (item.gpu) {
            glUniformMatrix4fv(p.model, 1, GL_FALSE, item.model.m);
            SetNormalMatrix(p.normalMatrix, item.model);
            glBindVertexArray(item.gpu->vao);
            glDrawElements(GL_TRIANGLES, item.count, GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(std::uintptr_t(item.first) * sizeof(int)));
        } else {
            glUniformMatrix4fv(p.model, 1, GL_FALSE, identity.m);
            SetNormalMatrix(p.normalMatrix, identity);
            glBindVertexArray(dynamicVao);
            glDrawArrays(GL_TRIANGLES, item.first, item.count);
        }
        ++frameStats.drawCalls;
        frameStats.triangles += item.count / 3;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// --- UI ---------------------------------------------------------------------------------------

void GlRenderer::BeginUi() {
    uiVertices.clear();
    uiBatches.clear();
}

void GlRenderer::CollectCanvas(Canvas& canvas, float depth) {
    if (!canvas.gameObject()->activeInHierarchy()) return;
    CollectTree(*canvas.transform(), depth);
}

void GlRenderer::CollectTree(Transform& t, float depth) {
    GameObject* go = t.gameObject();
    if (!go->activeSelf()) return;
    for (const auto& c : go->Components()) {
        if (!c->enabled()) continue;
        if (auto* text = dynamic_cast<Text*>(c.get()))
            CollectText(*text, depth);
        else if (auto* image = dynamic_cast<Image*>(c.get()))
            CollectImage(*image, depth);
    }
    for (Transform* child : t.Children()) CollectTree(*child, depth);
}

const Sprite* GlRenderer::SpriteOf(const Graphic* g, const std::string& name) {
    auto it = spriteCache.find(g);
    if (it != spriteCache.end() && it->second.name == name) return it->second.sprite;
    const Sprite* s = spriteLibrary->Find(name);
    if (!s)
        Log::Warning("GlRenderer: no sprite \"" + name +
                     "\" under content/sprites; a plain rectangle stands in");
    if (it == spriteCache.end()) Grew();
    spriteCache[g] = SpriteCache{name, s};
    return s;
}

namespace {
// A button's look on its target graphic: darker while pressed, faded while it cannot be clicked.
Color ButtonTint(const Graphic& g, Color c) {
    const Button* b = g.gameObject()->GetComponent<Button>();
    if (!b) b = g.gameObject()->GetComponentInParent<Button>();
    if (!b || !b->enabled()) return c;
    const Graphic* target = b->targetGraphic.get();
    if (target ? target != &g : b->gameObject() != g.gameObject()) return c;
    if (!b->IsInteractable()) return {c.r * 0.78f, c.g * 0.78f, c.b * 0.78f, c.a * 0.5f};
    if (b->isPressed()) return {c.r * 0.78f, c.g * 0.78f, c.b * 0.78f, c.a};
    return c;
}
}  // namespace

void GlRenderer::PushVertex(Vector3 p, float u, float v, Color c, int texture, float kind) {
    // Batches break only where a new texture is needed on a unit already taken.
    const unsigned sprite = kind < 0.5f ? unsigned(texture) : 0;
    const unsigned font = kind > 0.5f && kind < 1.5f ? unsigned(texture) : 0;
    if (uiBatches.empty() || (sprite && uiBatches.back().sprite && uiBatches.back().sprite != sprite) ||
        (font && uiBatches.back().font && uiBatches.back().font != font)) {
        Push(uiBatches, UiBatch{0, 0, int(uiVertices.size()), 0});
    }
    UiBatch& b = uiBatches.back();
    if (sprite) b.sprite = sprite;
    if (font) b.font = font;
    ++b.count;
    Push(uiVertices, UiVertex{p.x, p.y, p.z, u, v, c.r, c.g, c.b, c.a, kind});
}

void GlRenderer::PushQuad(const Vector3 (&q)[4], float u0, float v0, float u1, float v1, Color c, int texture,
                          float kind) {
    // Corners: lower-left, upper-left, upper-right, lower-right; v0 is the top row.
    const float uv[4][2] = {{u0, v1}, {u0, v0}, {u1, v0}, {u1, v1}};
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int k : order) PushVertex(q[k], uv[k][0], uv[k][1], c, texture, kind);
}

void GlRenderer::CollectImage(const Image& image, float depth) {
    const RectTransform* rt = image.rectTransform();
    if (!rt) return;
    Color color = image.color;
    color.a = image.EffectiveAlpha();
    color = ButtonTint(image, color);
    if (color.a <= 0.001f) return;
    const Sprite* sprite = image.sprite.empty() ? nullptr : SpriteOf(&image, image.sprite);
    const float kind = sprite ? 0.0f : 2.0f;
    const int texture = sprite ? int(sheetTextures[std::size_t(sprite->sheet)]) : 0;
    const float su0 = sprite ? sprite->u0 : 0, sv0 = sprite ? sprite->v0 : 0;
    const float su1 = sprite ? sprite->u1 : 1, sv1 = sprite ? sprite->v1 : 1;
    const Matrix4x4 m = rt->localToWorldMatrix();
    Rect r = rt->rect();
    if (image.preserveAspect && sprite && sprite->height > 0 && r.height > 0) {
        const float aspect = float(sprite->width) / float(sprite->height);
        if (r.width / r.height > aspect) {
            const float w = r.height * aspect;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        } else {
            const float h = r.width / aspect;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        }
    }
    if (r.width <= 0 || r.height <= 0) return;
    auto world = [&](float x, float y) {
        const Vector3 p = m.MultiplyPoint3x4(Vector3{x, y, 0});
        return Vector3{p.x, p.y, depth};
    };
    // Local point -> texture coordinate of the whole sprite.
    auto uOf = [&](float x) { return su0 + (x - r.x) / r.width * (su1 - su0); };
    auto vOf = [&](float y) { return sv1 - (y - r.y) / r.height * (sv1 - sv0); };
    auto quad = [&](float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1) {
        const Vector3 q[4] = {world(x0, y0), world(x0, y1), world(x1, y1), world(x1, y0)};
        PushQuad(q, u0, v0, u1, v1, color, texture, kind);
    };

    if (image.type == Image::Type::Sliced && sprite &&
        (sprite->border[0] + sprite->border[1] + sprite->border[2] + sprite->border[3]) > 0) {
        float l = sprite->border[0], b = sprite->border[1], rr = sprite->border[2], t = sprite->border[3];
        // Borders shrink together when the rect is smaller than they are.
        const float kx = l + rr > r.width ? r.width / (l + rr) : 1.0f;
        const float ky = b + t > r.height ? r.height / (b + t) : 1.0f;
        const float k = std::min(kx, ky);
        const float xs[4] = {r.x, r.x + l * k, r.x + r.width - rr * k, r.x + r.width};
        const float ys[4] = {r.y, r.y + b * k, r.y + r.height - t * k, r.y + r.height};
        const float du = (su1 - su0) / float(sprite->width), dv = (sv1 - sv0) / float(sprite->height);
        const float us[4] = {su0, su0 + l * du, su1 - rr * du, su1};
        const float vs[4] = {sv1, sv1 - b * dv, sv0 + t * dv, sv0};  // bottom to top
        for (int iy = 0; iy < 3; ++iy)
            for (int ix = 0; ix < 3; ++ix)
                if (xs[ix + 1] > xs[ix] && ys[iy + 1] > ys[iy])
                    quad(xs[ix], ys[iy], xs[ix + 1], ys[iy + 1], us[ix], vs[iy + 1], us[ix + 1], vs[iy]);
        return;
    }
    if (image.type == Image::Type::Filled) {
        const float f = Mathf::Clamp01(image.fillAmount);
        if (f <= 0) return;
        if (image.fillMethod == Image::FillMethod::Horizontal) {
            const float w = r.width * f;
            const float x0 = image.fillOrigin == 1 ? r.x + r.width - w : r.x;
            quad(x0, r.y, x0 + w, r.y + r.height, uOf(x0), vOf(r.y + r.height), uOf(x0 + w), vOf(r.y));
            return;
        }
        if (image.fillMethod == Image::FillMethod::Vertical) {
            const float h = r.height * f;
            const float y0 = image.fillOrigin == 1 ? r.y + r.height - h : r.y;
            quad(r.x, y0, r.x + r.width, y0 + h, uOf(r.x), vOf(y0 + h), uOf(r.x + r.width), vOf(y0));
            return;
        }
        // Radial: a fan from the centre over the angle filled, with a point at every corner passed.
        const float cx = r.x + r.width * 0.5f, cy = r.y + r.height * 0.5f;
        const float hw = r.width * 0.5f, hh = r.height * 0.5f;
        const float startDegrees[4] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
        const float start = startDegrees[std::clamp(image.fillOrigin, 0, 3)];
        const float sweep = 360.0f * f * (image.fillClockwise ? -1.0f : 1.0f);
        auto edgePoint = [&](float degrees, float& x, float& y) {
            const float a = degrees * Mathf::Deg2Rad;
            const float dx = std::cos(a), dy = std::sin(a);
            const float k = 1.0f / std::max(std::fabs(dx), std::fabs(dy));  // onto the unit square
            x = cx + dx * k * hw;
            y = cy + dy * k * hh;
        };
        float angles[8];
        int count = 0;
        angles[count++] = start;
        // The corners sit at 45 + 90k degrees of the unit square.
        const float step = sweep < 0 ? -90.0f : 90.0f;
        float corner = std::floor((start - 45.0f) / 90.0f) * 90.0f + 45.0f;
        if (step > 0) corner += 90.0f;
        for (; count < 7 && (step > 0 ? corner < start + sweep : corner > start + sweep); corner += step)
            if (corner != start) angles[count++] = corner;
        angles[count++] = start + sweep;
        const Vector3 centre = world(cx, cy);
        for (int i = 0; i + 1 < count; ++i) {
            float x0, y0, x1, y1;
            edgePoint(angles[i], x0, y0);
            edgePoint(angles[i + 1], x1, y1);
            PushVertex(centre, uOf(cx), vOf(cy), color, texture, kind);
            PushVertex(world(x0, y0), uOf(x0), vOf(y0), color, texture, kind);
            PushVertex(world(x1, y1), uOf(x1), vOf(y1), color, texture, kind);
        }
        return;
    }
    quad(r.x, r.y, r.x + r.width, r.y + r.height, su0, sv0, su1, sv1);
}

void GlRenderer::CollectText(Text& text, float depth) {
    const RectTransform* rt = text.rectTransform();
    if (!rt || text.text.empty()) return;
    Color color = text.color;
    color.a = text.EffectiveAlpha();
    color = ButtonTint(text, color);
    if (color.a <= 0.001f) return;
    const Font& font = FontNamed(text.font);
    const unsigned fontTexture = fontTextures[&font];
    const auto* rich = dynamic_cast<const RichLabel*>(&text);
    const SpriteSheet* sheet =
        rich && !rich->spriteSheet.empty() ? spriteLibrary->FindSheet(rich->spriteSheet) : nullptr;
    const std::vector<TextRun>* runs = rich ? &rich->Runs() : nullptr;
    textQuads.clear();
    if (textQuads.capacity() < text.text.size()) Grew();
    LayoutText(font, text.text, runs, text.fontSize, rt->rect(), text.alignment, textQuads, textLines);
    const Matrix4x4 m = rt->localToWorldMatrix();
    auto world = [&](float x, float y) {
        const Vector3 p = m.MultiplyPoint3x4(Vector3{x, y, 0});
        return Vector3{p.x, p.y, depth};
    };
    const Color spriteColor{1, 1, 1, color.a};
    for (const TextQuad& q : textQuads) {
        const Vector3 corners[4] = {world(q.x0, q.y0), world(q.x0, q.y1), world(q.x1, q.y1),
                                    world(q.x1, q.y0)};
        if (q.sprite < 0) {
            PushQuad(corners, q.u0, q.v0, q.u1, q.v1, color, int(fontTexture), 1.0f);
            continue;
        }
        if (!sheet || q.sprite >= int(sheet->sprites.size())) continue;
        const Sprite& s = sheet->sprites[std::size_t(q.sprite)];
        PushQuad(corners, s.u0, s.v0, s.u1, s.v1, spriteColor, int(sheetTextures[std::size_t(s.sheet)]),
                 0.0f);
    }
}

void GlRenderer::CollectOverlayText(float depth) {
    if (overlayText.empty()) return;
    const float size = std::max(14.0f, float(targetHeight) / 60.0f);
    const Rect rect{size * 0.5f, float(targetHeight) - size * 4.5f, float(targetWidth) - size, size * 4.0f};
    textQuads.clear();
    LayoutText(*defaultFont, overlayText, nullptr, size, rect, TextAlignment::UpperLeft, textQuads,
               textLines);
    float right = rect.x;
    float bottom = rect.y + rect.height;
    for (const TextQuad& q : textQuads) {
        right = std::max(right, q.x1);
        bottom = std::min(bottom, q.y0);
    }
    const float pad = size * 0.3f;
    const Vector3 back[4] = {{rect.x - pad, bottom - pad, depth},
                             {rect.x - pad, rect.y + rect.height + pad, depth},
                             {right + pad, rect.y + rect.height + pad, depth},
                             {right + pad, bottom - pad, depth}};
    PushQuad(back, 0, 0, 1, 1, Color{0, 0, 0, 0.55f}, 0, 2.0f);
    const unsigned tex = fontTextures[defaultFont];
    for (const TextQuad& q : textQuads) {
        const Vector3 c[4] = {
            {q.x0, q.y0, depth}, {q.x0, q.y1, depth}, {q.x1, q.y1, depth}, {q.x1, q.y0, depth}};
        PushQuad(c, q.u0, q.v0, q.u1, q.v1, Color{1, 1, 0.6f, 1}, int(tex), 1.0f);
    }
}

void GlRenderer::FlushUi(bool depthTest) {
    if (uiVertices.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    const std::size_t bytes = uiVertices.size() * sizeof(UiVertex);
    if (bytes > uiCapacity) {
        uiCapacity = std::max(bytes, uiCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(uiCapacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), uiVertices.data());
    if (depthTest) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(uiProgram->id);
    glUniform2f(uiProgram->viewport, float(targetWidth), float(targetHeight));
    glBindVertexArray(uiVao);
    for (const UiBatch& b : uiBatches) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, b.sprite ? b.sprite : whiteTexture);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, b.font ? b.font : whiteTexture);
        glDrawArrays(GL_TRIANGLES, b.first, b.count);
        ++frameStats.drawCalls;
        frameStats.triangles += b.count / 3;
    }
    glActiveTexture(GL_TEXTURE0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// --- read-back --------------------------------------------------------------------------------

PixelImage GlRenderer::ReadFrame() const {
    PixelImage image;
    image.width = targetWidth;
    image.height = targetHeight;
    if (image.empty()) return image;
    image.rgba.resize(std::size_t(targetWidth) * targetHeight * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, options.target == Target::Window ? 0 : framebuffer);
    if (options.target == Target::Window) glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<std::uint8_t> rows(image.rgba.size());
    glReadPixels(0, 0, targetWidth, targetHeight, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    const std::size_t stride = std::size_t(targetWidth) * 4;
    for (int y = 0; y < targetHeight; ++y)
        std::copy_n(&rows[std::size_t(targetHeight - 1 - y) * stride], stride,
                    &image.rgba[std::size_t(y) * stride]);
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

void GlRenderer::SaveScreenshot(const std::string& path) const {
    WritePng(ReadFrame(), path);
}

}  // namespace sg
