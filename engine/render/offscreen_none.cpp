// A web page draws only into its canvas: there is no offscreen context to make there.
#include "engine/render/offscreen_gl.h"

namespace sg {

std::unique_ptr<OffscreenGl> OffscreenGl::Create(Api, std::string* reason) {
    if (reason) *reason = "a web page draws only into its canvas";
    return nullptr;
}

OffscreenGl::~OffscreenGl() = default;

void OffscreenGl::MakeCurrent() {}

std::string OffscreenGl::Description() const { return {}; }

}  // namespace sg
