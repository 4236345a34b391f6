/*
 * Owns the renderer's GL resources and runs a frame from target to finished picture. The
 * constructor needs a current context; it builds programs, textures and vertex arrays, while
 * framebuffers wait for EnsureTarget and further fonts for FontNamed. Render sizes the target,
 * gathers lights, draws the cameras in depth order, resolves multisampling and then lays the
 * overlay UI on the resolved picture. ReadFrame and SaveScreenshot read that resolved target back.
 */
#include "engine/render/gl_renderer.h"

#include <algorithm>
#include <chrono>

#include "engine/core/log.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/graphics_system.h"
#include "engine/render/font.h"
#include "engine/render/font_file.h"
#include "engine/render/gl_renderer_parts.h"
#include "engine/render/sprite_sheet.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"

namespace sg {

namespace {

// Baked fonts are kept for the process: every renderer made later (a test's, a resized
// window's) shares them instead of baking the glyphs again.
std::shared_ptr<Font> LoadFont(const std::filesystem::path& path) {
    // The cache finds a font by path through weak pointers, and kept holds the strong ones that
    // stop them from expiring.
    static std::unordered_map<std::string, std::weak_ptr<Font>> cache;
    static std::vector<std::shared_ptr<Font>> kept;
    // The slot exists before loading. If Font::Load throws it stays empty, so the next request for
    // that path tries again.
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
    // Reads from options and not from opts, which has been moved from. The dialect was taken from
    // the current context in the initialiser list.
    CreatePrograms();
    spriteLibrary->LoadFolder(options.contentDir / "sprites");
    for (const SpriteSheet& sheet : spriteLibrary->Sheets()) {
        // Premultiplied, so that filtering never bleeds the colour of transparent pixels.
        std::vector<std::uint8_t> px = sheet.image.rgba;
        // Adding 127 before dividing rounds to nearest: 200 at alpha 128 gives (25600 + 127) / 255
        // = 100. Alpha 255 leaves a channel as it is and alpha 0 makes it 0.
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
        // Appended in the order of Sheets(), so a sheet and its texture share an index.
        sheetTextures.push_back(tex);
    }
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // There are no mipmaps here, and GL's default minifying filter needs them; without this line
    // the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // The raw pointer stays valid because LoadFont keeps every font for the life of the process.
    defaultFont = const_cast<Font*>(&FontNamed(""));

    glGenVertexArrays(1, &emptyVao);
    glGenBuffers(1, &instanceVbo);
    // Trails and particles: positions, texture coordinates and colours from their own buffer;
    // the normal and the instance attributes are constants (set per draw).
    glGenVertexArrays(1, &dynamicVao);
    glGenBuffers(1, &dynamicVbo);
    glBindVertexArray(dynamicVao);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo);
    const auto stride = GLsizei(sizeof(BillboardVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(BillboardVertex, position)));
    // Attribute 1 has no array in this vertex array, so billboards read this constant, the same
    // normal Upload gives a vertex without one. It is context state set once, so other code must
    // not change it.
    glVertexAttrib3f(1, 0, 0, -1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BillboardVertex, u)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(BillboardVertex, color)));

    glGenVertexArrays(1, &uiVao);
    glGenBuffers(1, &uiVbo);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    // Offsets come from the struct, so its fields can be reordered freely, but a change of a
    // field's type or component count must be repeated in these calls.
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

    // Starting sizes, not limits: they let ordinary frames run without allocating, and longer
    // lists still grow.
    opaque.reserve(256);
    transparent.reserve(256);
    dynamicVertices.reserve(4096);
    uiVertices.reserve(8192);
    uiBatches.reserve(64);
    textQuads.reserve(512);
    textLines.reserve(16);
    instances.reserve(512);
    staged.reserve(512);
    outlined.reserve(16);
    outlineScratch.reserve(32);
    sortedCameras.reserve(4);
}

// The context must still be current, since everything here deletes GL objects. Mesh copies go
// first, while the renderer is otherwise whole.
GlRenderer::~GlRenderer() {
    meshes.clear();
    for (auto& [font, tex] : fontTextures) glDeleteTextures(1, &tex);
    if (!sheetTextures.empty()) glDeleteTextures(GLsizei(sheetTextures.size()), sheetTextures.data());
    glDeleteTextures(1, &whiteTexture);
    glDeleteBuffers(1, &dynamicVbo);
    glDeleteBuffers(1, &instanceVbo);
    glDeleteBuffers(1, &uiVbo);
    glDeleteVertexArrays(1, &dynamicVao);
    glDeleteVertexArrays(1, &uiVao);
    glDeleteVertexArrays(1, &emptyVao);
    // EnsureTarget makes the framebuffers on demand, and the multisampled set only when more than
    // one sample is used, so either set may not exist.
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
    if (colorBuffer) glDeleteRenderbuffers(1, &colorBuffer);
    if (depthBuffer) glDeleteRenderbuffers(1, &depthBuffer);
    if (msFramebuffer) glDeleteFramebuffers(1, &msFramebuffer);
    if (msColorBuffer) glDeleteRenderbuffers(1, &msColorBuffer);
    if (msDepthBuffer) glDeleteRenderbuffers(1, &msDepthBuffer);
}

// Finds or loads a font and uploads its atlas. The result is remembered under the requested name
// even when the default font stands in, so a bad name is looked up on disk and warned about only
// once.
const Font& GlRenderer::FontNamed(const std::string& name) {
    auto it = fonts.find(name);
    if (it != fonts.end()) return *it->second;
    const std::string file = name.empty() ? "DejaVuSans-Bold" : name;
    const std::filesystem::path path = options.contentDir / "fonts" / (file + ".ttf");
    std::shared_ptr<Font> font;
    // With an error code the file check below returns false on failure instead of throwing, which
    // leads to the default font.
    std::error_code ec;
    // A text names a font of content/fonts, never a path to some other file.
    if (!name.empty() &&
        (!PlainFileNameProblem(name).empty() || !std::filesystem::is_regular_file(path, ec))) {
        // The name comes from content, so it goes through PrintableForMessage before it reaches
        // the log.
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
        // No fallback on this branch: if the default font fails to load, the error leaves
        // FontNamed.
        font = LoadFont(path);
    }
    unsigned tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    // The atlas has one byte per pixel and no row padding. At GL's default alignment of 4, an
    // atlas 510 wide would be read as rows of 512 bytes and come out slanted. The default is
    // restored below for other uploads.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font->atlasWidth(), font->atlasHeight(), 0, GL_RED,
                 GL_UNSIGNED_BYTE, font->atlas().data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    Font& ref = *font;
    // Several names can lead to the same font, as with the default standing in. The texture
    // already recorded stays, since batches may refer to its id, and the new one is dropped.
    if (fontTextures.count(&ref))
        glDeleteTextures(1, &tex);
    else
        fontTextures[&ref] = tex;
    // Stored only after loading succeeded, so a throw leaves no entry. font is empty after the
    // move, which is why ref was taken earlier.
    fonts[name] = std::move(font);
    return ref;
}

// Reallocates the storage when the size changes or when targetSamples is 0, which marks the target
// as needing a rebuild. Throws EngineError if a framebuffer turns out incomplete.
void GlRenderer::EnsureTarget(int width, int height) {
    if (width == targetWidth && height == targetHeight && (framebuffer || options.target == Target::Window) &&
        targetSamples != 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, msFramebuffer ? msFramebuffer : targetFramebuffer());
        return;
    }
    // Leaves the buffer bound; the sample count query below relies on that.
    auto storage = [](unsigned buffer, int samples, unsigned format, int w, int h) {
        glBindRenderbuffer(GL_RENDERBUFFER, buffer);
        if (samples > 1)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, w, h);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, format, w, h);
    };
    // Checks whichever framebuffer is bound, so it must be called straight after the attachments
    // are made.
    auto complete = [&](const char* what) {
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            throw EngineError(std::string("GlRenderer: the ") + what + " framebuffer " + std::to_string(width) +
                              "x" + std::to_string(height) + " is not complete");
    };
    // The resolved colour's format, which a multisampled blit must match: the window's own
    // framebuffer may have no alpha (WebGL 2 without it, for one).
    unsigned colorFormat = GL_RGBA8;
    if (options.target == Target::Offscreen) {
        // Names are generated once; a resize only replaces the storage behind them.
        if (!framebuffer) {
            glGenFramebuffers(1, &framebuffer);
            glGenRenderbuffers(1, &colorBuffer);
            glGenRenderbuffers(1, &depthBuffer);
        }
        storage(colorBuffer, 1, GL_RGBA8, width, height);
        storage(depthBuffer, 1, GL_DEPTH24_STENCIL8, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
        complete("offscreen");
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // Starting at 8 makes a failed query keep RGBA8. Only a successful query that reports 0
        // alpha bits picks RGB8.
        int alphaBits = 8;
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE,
                                              &alphaBits);
        if (glGetError() == GL_NO_ERROR && alphaBits == 0) colorFormat = GL_RGB8;
    }
    int maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Asking for 8 where the context allows 4 gives 4, and 0 or less gives 1, which means no
    // multisampling.
    int samples = std::clamp(std::min(options.samples, maxSamples), 1, 16);
    if (samples > 1) {
        if (!msFramebuffer) {
            glGenFramebuffers(1, &msFramebuffer);
            glGenRenderbuffers(1, &msColorBuffer);
            glGenRenderbuffers(1, &msDepthBuffer);
        }
        storage(msColorBuffer, samples, colorFormat, width, height);
        // The context may give more samples than asked for (Mesa's software rasteriser has only 4).
        int given = samples;
        // Colour and depth must have equal sample counts or the framebuffer is incomplete. If 2
        // were asked for and the colour buffer got 4, the depth buffer is then asked for 4.
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &given);
        if (given > 1) samples = given;
        storage(msDepthBuffer, samples, GL_DEPTH24_STENCIL8, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, msFramebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColorBuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msDepthBuffer);
        complete("multisampled");
    }
    // Recorded only after the completeness checks, so a throw above leaves the previous values in
    // place.
    targetWidth = width;
    targetHeight = height;
    targetSamples = samples;
    frameStats.samples = samples;
    glBindFramebuffer(GL_FRAMEBUFFER, samples > 1 ? msFramebuffer : targetFramebuffer());
}

// Averages the samples into the target by a blit of equal size. Only colour is copied, so the
// world's depth is not available to what is drawn afterwards.
void GlRenderer::ResolveWorld() {
    if (targetSamples <= 1) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, targetFramebuffer());
    // Drains errors left by earlier calls, so that the check after the blit reports the blit
    // alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    glBlitFramebuffer(0, 0, targetWidth, targetHeight, 0, 0, targetWidth, targetHeight, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    if (glGetError() != GL_NO_ERROR) {
        // A context that cannot resolve into its target draws without multisampling from now on.
        Log::Warning("GlRenderer: the multisampled frame cannot be resolved here; drawing without it");
        options.samples = 1;
        targetSamples = 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, targetFramebuffer());
}

// --- the frame --------------------------------------------------------------------------------

void GlRenderer::Render(Engine& engine) {
    const auto started = std::chrono::steady_clock::now();
    // Advanced before any drawing, because Upload stamps meshes with this number and the sweep at
    // the end compares against it.
    ++frameNumber;
    frameStats.drawCalls = 0;
    frameStats.triangles = 0;
    frameStats.meshUploads = 0;
    // A window of size 0, such as a minimised one, is drawn as 1x1 so that buffers and viewport
    // stay valid.
    const int width = std::max(1, engine.screenWidth);
    const int height = std::max(1, engine.screenHeight);
    EnsureTarget(width, height);
    glViewport(0, 0, width, height);
    glFrontFace(GL_CW);
    glDisable(GL_CULL_FACE);
    // Clears obey the write masks, so depth and stencil writes must be on before a camera clears.
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);

    GatherLights(engine);

    GraphicsSystem& graphics = GraphicsSystem::Of(engine);
    // Lower depth draws first and equal depths keep their gathered order: depths 1, 0, 1 become 0,
    // 1, 1 with the two 1s unswapped.
    sortedCameras.clear();
    for (Camera* c : graphics.Cameras())
        if (c && c->isActiveAndEnabled()) Push(sortedCameras, c);
    // Insertion sort: stable, and allocates nothing (std::stable_sort takes a buffer).
    for (std::size_t i = 1; i < sortedCameras.size(); ++i)
        for (std::size_t j = i; j > 0 && sortedCameras[j]->depth < sortedCameras[j - 1]->depth; --j)
            std::swap(sortedCameras[j], sortedCameras[j - 1]);
    // DrawCamera does not run without a camera, so the target is cleared here; otherwise the UI
    // would land on old pixels.
    if (sortedCameras.empty()) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    for (std::size_t i = 0; i < sortedCameras.size(); ++i) DrawCamera(engine, *sortedCameras[i], i == 0);
    // Must come before the overlay UI: the blit covers the whole target and would wipe anything
    // drawn there earlier.
    ResolveWorld();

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
        // Sweeps every 300 frames. A mesh last used in frame 100 survives frame 600 (500 frames
        // idle) and goes at frame 900 (800 idle). If it is drawn again later, Upload makes a new
        // copy.
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (it->second->mesh.expired() || frameNumber - it->second->lastFrame > 600)
                it = meshes.erase(it);
            else
                ++it;
        }
    }
    glBindVertexArray(0);
    // Measures the time spent issuing commands; the GPU may still be working on them.
    frameStats.renderMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

// --- read-back --------------------------------------------------------------------------------

PixelImage GlRenderer::ReadFrame() const {
    PixelImage image;
    image.width = targetWidth;
    image.height = targetHeight;
    // With no target size there is nothing to read, so the empty image returns before any GL call.
    if (image.empty()) return image;
    image.rgba.resize(std::size_t(targetWidth) * targetHeight * 4);
    // Reads the resolved target, as glReadPixels cannot read a multisampled framebuffer. The
    // binding stays changed afterwards.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, targetFramebuffer());
    // The back buffer holds the frame only until the window swaps, so a window must be read before
    // that.
    if (options.target == Target::Window) glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<std::uint8_t> rows(image.rgba.size());
    glReadPixels(0, 0, targetWidth, targetHeight, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    const std::size_t stride = std::size_t(targetWidth) * 4;
    // GL returns the bottom row first while the image starts at the top: with a height of 3, row 0
    // is taken from row 2.
    for (int y = 0; y < targetHeight; ++y)
        std::copy_n(&rows[std::size_t(targetHeight - 1 - y) * stride], stride,
                    &image.rgba[std::size_t(y) * stride]);
    // Blending can leave alpha below 255 in the target, which would make a saved picture partly
    // see-through.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

// Needs the context current and a frame already rendered, as ReadFrame does.
void GlRenderer::SaveScreenshot(const std::string& path) const {
    WritePng(ReadFrame(), path);
}


}  // namespace sg
