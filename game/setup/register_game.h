#pragma once
// The one registration entry point: every component type of the runtime, the framework and the
// game reaches the content registry, the project file's checks the game's code needs are added,
// and the project's layers reach each engine's physics world. The executables, the tests and the
// benchmarks call it once before content is loaded (a second call does nothing).

namespace silkgrove {

void RegisterGame();

}  // namespace silkgrove
