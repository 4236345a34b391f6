#pragma once
// An OpenGL 3.3 core context without any window or display: a surfaceless EGL context on Mesa
// (its software rasteriser on a machine without a GPU). It has no default framebuffer; the
// renderer draws into a framebuffer of its own (GlRenderer::Target::Offscreen).
#include <memory>
#include <string>

namespace sg {

class OffscreenGl {
public:
    // The context made current, or nullptr with the reason in `reason` (no EGL library, no
    // device, no OpenGL 3.3 core support).
    static std::unique_ptr<OffscreenGl> Create(std::string* reason = nullptr);
    ~OffscreenGl();
    OffscreenGl(const OffscreenGl&) = delete;
    OffscreenGl& operator=(const OffscreenGl&) = delete;

    void MakeCurrent();
    // "4.5 (Core Profile) Mesa ... / llvmpipe ...".
    std::string Description() const;

private:
    OffscreenGl() = default;
    void* display = nullptr;
    void* context = nullptr;
};

}  // namespace sg
