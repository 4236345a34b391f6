#pragma once
// The OpenGL renderer: an engine system that draws, in its Render hook, what the graphics and UI
// systems hold. It needs a current context for as long as it lives (a window's, or an
// OffscreenGl): OpenGL 3.3 core, or OpenGL ES 3.0 / WebGL 2 (told apart once, when it is made;
// both draw the same picture). It draws either into the context's own framebuffer (a window) or
// into a framebuffer of its own of the engine's screen size (offscreen). In a window, the
// context's framebuffer needs depth and stencil bits (outlines are drawn through the stencil).
//
// One frame, per enabled camera in increasing depth (the first clears to the sky: the first
// enabled Sky's gradient, or one made from the camera's background colour):
//   1. opaque meshes, instanced: every draw of one mesh (sub-mesh) is one draw call, whatever
//      its objects' materials, under the key, fill and rim lights (Light roles), the sky's
//      ambient light and a haze of the horizon's colour over distance ("Lit"; "Unlit" shows the
//      colour as it is);
//   2. the outline of every enabled Outline: a band of its colour and width in pixels around the
//      object's renderers (and its children's), seen through what is in front;
//   3. canvases drawn through this camera (ScreenSpaceCamera), at their plane distance;
//   4. blended meshes ("Transparent", "Shadow" blobs, "Glow", or any colour with alpha below 1),
//      trails and particles, sorted back to front (neighbours of one mesh in that order share
//      a draw call);
// then the overlay canvases in their drawing order, each element tinted by its colour, its
// canvas groups' alpha and its button's state. The world is drawn multisampled (up to 4 samples)
// and resolved into the target before the overlay. Lights, particle systems, outlines and skies
// come from the graphics system's lists; nothing is searched for in the scene.
//
// A mesh is uploaded when it is first drawn and again only when its version() changes; the
// indices of each triangle sub-mesh go up with its baseVertex already added, one sub-mesh after
// another, so that every sub-mesh is one plain indexed draw. Once the scene has been drawn a few
// frames, a frame allocates nothing (growthEvents stays put).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.h"
#include "engine/graphics/billboard_vertex.h"
#include "engine/render/gl_program.h"
#include "engine/render/pixels.h"

namespace sg {

class Camera;
class Canvas;
class Font;
class Graphic;
class Image;
class Light;
class Mesh;
class MeshRenderer;
class ParticleSystem;
class SpriteLibrary;
class Text;
class TrailRenderer;
class Transform;
struct Sprite;
struct TextQuad;

class GlRenderer : public EngineSystem {
public:
    enum class Target { Window, Offscreen };
    struct Options {
        // Holds fonts/ and sprites/.
        std::filesystem::path contentDir;
        Target target = Target::Window;
        // Light of ambient sky on every lit surface (where the scene has no Sky).
        Color ambient{0.50f, 0.50f, 0.56f, 1.0f};
        // Samples per pixel of the world's drawing (clamped to what the context offers; 1: none).
        int samples = 4;
    };
    // What the last frame cost.
    struct Stats {
        int drawCalls = 0;
        int triangles = 0;
        // Meshes uploaded in the last frame (new, or changed since their last upload).
        int meshUploads = 0;
        // Samples per pixel the world was drawn with.
        int samples = 1;
        // Times any of the renderer's buffers had to grow, since it was made.
        std::int64_t growthEvents = 0;
        // Milliseconds of the last Render call on the CPU (the GPU may finish later).
        double renderMs = 0;
    };

    // Needs the context current; loads the fonts and sprite sheets (EngineError naming the file
    // when one is broken, or when a shader does not compile).
    explicit GlRenderer(Options options);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    void Render(Engine& engine) override;

    // The frame drawn last, read back from the target (call before the window's buffers swap).
    PixelImage ReadFrame() const;
    // ReadFrame written as a PNG file (EngineError when it cannot be written).
    void SaveScreenshot(const std::string& path) const;

    const Stats& stats() const { return frameStats; }
    // The shading language its shaders were compiled as (that of the context it was made on).
    GlslDialect dialect() const { return glsl; }
    // A small text drawn over the frame's top-left corner (empty: none); the frame-time overlay.
    void SetOverlayText(std::string text) { overlayText = std::move(text); }

    const SpriteLibrary& sprites() const { return *spriteLibrary; }
    // The font of that name under content/fonts (loaded on first use; "" the default font).
    const Font& FontNamed(const std::string& name);

public:
    // The renderer's pieces (gl_renderer_parts.h).
    struct GpuMesh;
    struct Program;
    struct DrawItem;
    struct UiVertex;
    struct UiBatch;
    struct Instance;

private:
    void CreatePrograms();
    void EnsureTarget(int width, int height);
    void ResolveWorld();
    void GatherLights(Engine& engine);
    void DrawBackground(const Camera& camera);
    void DrawCamera(Engine& engine, Camera& camera, bool first);
    GpuMesh* Upload(const std::shared_ptr<Mesh>& mesh);
    GpuMesh* Cached(const Mesh* mesh);
    void SetFrameUniforms(const Program& p);
    void CollectWorld(Engine& engine, const Camera& camera);
    void AddMeshRenderer(MeshRenderer& r);
    int AddInstance(const Instance& instance);
    void UploadInstances();
    void DrawInstanced(const DrawItem* items, std::size_t count);
    void DrawOpaque();
    void DrawOutlines(Engine& engine, const Camera& camera);
    void DrawTransparent();
    void BuildParticles(Engine& engine, const Camera& camera);
    void BuildTrail(const TrailRenderer& trail);
    // UI: quads gathered into uiVertices with batches per texture, then drawn in one go.
    void BeginUi();
    void CollectCanvas(Canvas& canvas, float depth);
    void CollectTree(Transform& t, float depth);
    void CollectImage(const Image& image, float depth);
    void CollectText(Text& text, float depth);
    void CollectOverlayText(float depth);
    void PushQuad(const Vector3 (&corners)[4], float u0, float v0, float u1, float v1, Color c, int texture,
                  float kind);
    void PushVertex(Vector3 p, float u, float v, Color c, int texture, float kind);
    void FlushUi(bool depthTest);
    const Sprite* SpriteOf(const Graphic* g, const std::string& name);
    void Grew() { ++frameStats.growthEvents; }
    template <class T>
    void Push(std::vector<T>& list, const T& value) {
        if (list.size() == list.capacity()) Grew();
        list.push_back(value);
    }

    Options options;
    GlslDialect glsl;
    Stats frameStats;
    std::string overlayText;
    std::unique_ptr<SpriteLibrary> spriteLibrary;
    std::unordered_map<std::string, std::shared_ptr<Font>> fonts;
    Font* defaultFont = nullptr;

    std::unique_ptr<Program> worldProgram, outlineProgram, uiProgram, backgroundProgram;
    std::unordered_map<const Mesh*, std::unique_ptr<GpuMesh>> meshes;
    std::uint64_t frameNumber = 0;
    std::unordered_map<const Font*, unsigned> fontTextures;
    std::vector<float> uploadScratch;  // grows with the largest mesh uploaded
    std::vector<int> uploadIndices;    // likewise
    std::vector<Camera*> sortedCameras;
    std::vector<unsigned> sheetTextures;
    unsigned whiteTexture = 0;
    unsigned dynamicVao = 0, dynamicVbo = 0;  // particles and trails
    std::size_t dynamicCapacity = 0;
    unsigned instanceVbo = 0;
    std::size_t instanceCapacity = 0;
    unsigned uiVao = 0, uiVbo = 0;
    std::size_t uiCapacity = 0;
    unsigned emptyVao = 0;
    // The target (offscreen: a framebuffer of its own; a window: the context's), and the
    // multisampled framebuffer the world is drawn into before it is resolved into the target.
    unsigned framebuffer = 0, colorBuffer = 0, depthBuffer = 0;
    unsigned msFramebuffer = 0, msColorBuffer = 0, msDepthBuffer = 0;
    int targetWidth = 0, targetHeight = 0, targetSamples = 0;
    unsigned targetFramebuffer() const { return options.target == Target::Window ? 0 : framebuffer; }

    // The frame's camera and light values.
    Matrix4x4 viewProjection;
    Vector3 cameraPosition, cameraForward, cameraRight, cameraUp;
    Vector3 keyDirection, fillDirection;  // toward where the light goes
    Color keyColor, fillColor, rimColor, ambient, groundAmbient, zenith, horizon;
    float horizonHeight = 0.15f;
    bool hasSky = false;

    std::vector<DrawItem> opaque, transparent;  // grow once, then reused
    std::vector<Instance> instances;
    std::vector<BillboardVertex> dynamicVertices;
    struct Outlined {
        const MeshRenderer* renderer;
        Color color;
        float width;
    };
    std::vector<Outlined> outlined;
    std::vector<MeshRenderer*> outlineScratch;
    std::vector<Instance> staged;  // instances in drawing order, as uploaded
    std::vector<UiVertex> uiVertices;
    std::vector<UiBatch> uiBatches;
    std::vector<TextQuad> textQuads;
    std::vector<Vector2> textLines;
    struct SpriteCache {
        std::string name;
        const Sprite* sprite;
    };
    std::unordered_map<const Graphic*, SpriteCache> spriteCache;
};

}  // namespace sg
