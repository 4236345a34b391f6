#pragma once
// The layer names of content/project.json, for fixtures that build a scene by hand: they take the
// names from the project instead of typing them again.
#include "engine/content/project_settings.h"
#include "engine/physics/physics_settings.h"
#include "tests/support/source_dir.h"

namespace sg::test {

// Names every layer as content/project.json does; the collision matrix and the rest stay.
inline void UseProjectLayerNames(sg::PhysicsSettings& layers) {
    static const sg::ProjectSettings project =
        sg::ProjectSettings::Load(SourceDir() / "content" / "project.json");
    layers.names = project.layerNames;
}

}  // namespace sg::test
