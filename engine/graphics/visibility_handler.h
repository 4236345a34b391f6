#pragma once
// Implemented by components that want to know when a renderer on their object comes into the
// view of some enabled camera, or leaves the view of every one. Called by the GraphicsSystem after the late
// callbacks, once per change and renderer; a renderer starts unseen, so the first frame it is in view it
// reports becoming visible. A renderer that is disabled (or whose object is switched off) becomes unseen
// without a call.
namespace sg {

class IVisibilityHandler {
public:
    virtual ~IVisibilityHandler() = default;
    virtual void OnBecameVisible() = 0;
    virtual void OnBecameInvisible() = 0;
};

}  // namespace sg
