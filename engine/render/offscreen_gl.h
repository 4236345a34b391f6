#pragma once
// An OpenGL context without any window or display: a surfaceless EGL context on Mesa (its
// software rasteriser on a machine without a GPU), OpenGL 3.3 core or OpenGL ES 3.0 (what the
// browser's WebGL 2 offers). It has no default framebuffer; the renderer draws into a
// framebuffer of its own (GlRenderer::Target::Offscreen). Contexts of both kinds may live side
// by side in one process.
#include <memory>
#include <string>

namespace sg {

class OffscreenGl {
public:
    enum class Api { Core33, Es30 };
    // The context made current, or nullptr with the reason in `reason` (no EGL library, no
    // device, no support for the API asked for).
    static std::unique_ptr<OffscreenGl> Create(std::string* reason = nullptr) {
        return Create(Api::Core33, reason);
    }
    static std::unique_ptr<OffscreenGl> Create(Api api, std::string* reason = nullptr);
    ~OffscreenGl();
    OffscreenGl(const OffscreenGl&) = delete;
    OffscreenGl& operator=(const OffscreenGl&) = delete;

    void MakeCurrent();
    // "4.5 (Core Profile) Mesa ... / llvmpipe ...", "OpenGL ES 3.2 Mesa ... / llvmpipe ...".
    std::string Description() const;

private:
    OffscreenGl() = default;
    void* display = nullptr;
    void* context = nullptr;
};

}  // namespace sg
