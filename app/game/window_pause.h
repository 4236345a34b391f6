#pragma once
// The window's pause: a scene state that does not let the states below it update, pushed over
// the level's scene-state stack (Escape, or the window losing its focus) and popped again
// (Escape, or a click). Play pauses the way a result screen pauses it, and the game's clock
// stands still meanwhile (the time scale is 0: no physics step, no timed call, no spawn, no
// scaled tween), so nothing of the level moves under the pause; input still flows.
// While paused, the panel of content/templates/pause_panel.json lies over the level (its object
// carries the pause state); without that template the pause has no picture of its own.
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "foundation/core/time_scale_manager.h"

namespace silkgrove {

class WindowPause {
public:
    WindowPause() = default;
    ~WindowPause();
    WindowPause(const WindowPause&) = delete;
    WindowPause& operator=(const WindowPause&) = delete;
    // Pushes the pause over the active scene's states; false when the scene has no state stack.
    bool Pause(sg::Engine& engine);
    void Resume(sg::Engine& engine);
    // Starts the clock again when the pause has ended without Resume (its level went).
    void Follow(sg::Engine& engine);
    // Paused, and the pause still on a live stack (a level switch ends it).
    bool paused(sg::Engine& engine) const;
    // Paused with the panel on show.
    bool showsPanel(sg::Engine& engine) const;

private:
    sg::Ref<sg::Component> state;    // the pause state, a component of its own object
    sg::Ref<sg::Component> manager;  // the stack it is on
    bool panel = false;              // the state's object is the panel
    // The clock held still: through the scene's time-scale service when it has one (so that
    // other holders keep their factors), else the engine's scale, kept to be given back.
    void Freeze(sg::Engine& engine, sg::Scene& scene);
    void Thaw(sg::Engine& engine);
    Foundation::TimeScaleHandle handle;
    sg::Ref<sg::Component> scaler;
    float heldScale = 1;
    bool frozen = false;
};

}  // namespace silkgrove
