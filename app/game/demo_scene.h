#pragma once
// The built-in scene of this build: a play layer, a pause overlay and a result screen on the
// state stack. A click (through the touch service) opens and closes the pause overlay; at frame
// 480 the result screen is pushed and the run is counted in the progress store. Each state's
// watcher counts what the state did, and the report prints it. The autoplayer taps twice.
#include <string>

#include "engine/core/engine.h"
#include "engine/ui/pointer.h"

namespace silkgrove {

// Builds the demo scene into a new scene of the engine.
void BuildDemoScene(sg::Engine& engine);
// Queues the autoplayer's taps: the overlay opens at frame 120 and closes at frame 240.
void QueueDemoAutoplay(sg::ScriptedPointer& pointer);
// One line per state (updates, paused frames, physics steps, late passes, visibility and topmost
// changes), then the progress store's counts.
std::string DemoReport(sg::Engine& engine);

}  // namespace silkgrove
