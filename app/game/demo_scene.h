#pragma once
// A small built-in scene: a play layer, a pause overlay and a result screen on the state stack,
// driven by a director that taps through them on a schedule (or by the pointer when asked).
// Each state's watcher counts what the state did, and the report prints it.
#include <string>

#include "engine/core/engine.h"

namespace silkgrove {

struct DemoScene {
    sg::Scene* scene = nullptr;
};

// Builds the demo scene into the engine's active scene.
DemoScene BuildDemoScene(sg::Engine& engine);
// One line per state: updates, paused frames, fixed steps, visibility and topmost changes.
std::string DemoReport(sg::Engine& engine);

}  // namespace silkgrove
