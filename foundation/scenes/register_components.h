#pragma once

namespace Foundation {

// Registers SceneManager, LoadingScreen, SceneLoadButton and SceneLoadButton_int with the
// component registry.
void RegisterFoundationScenesComponents();

}  // namespace Foundation
