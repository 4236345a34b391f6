#pragma once
// The window's pause: a scene state that does not let the states below it update, pushed over
// the level's scene-state stack (Escape, or the window losing its focus) and popped again
// (Escape, or a click). Play pauses the way a result screen pauses it; input still flows.
// While paused, the panel of content/templates/pause_panel.json lies over the level (its object
// carries the pause state); without that template the pause has no picture of its own.
#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace silkgrove {

class WindowPause {
public:
    // Pushes the pause over the active scene's states; false when the scene has no state stack.
    bool Pause(sg::Engine& engine);
    void Resume(sg::Engine& engine);
    // Paused, and the pause still on a live stack (a level switch ends it).
    bool paused(sg::Engine& engine) const;
    // Paused with the panel on show.
    bool showsPanel(sg::Engine& engine) const;

private:
    sg::Ref<sg::Component> state;    // the pause state, a component of its own object
    sg::Ref<sg::Component> manager;  // the stack it is on
    bool panel = false;              // the state's object is the panel
};

}  // namespace silkgrove
