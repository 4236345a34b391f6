#pragma once
// The repository's folder, and the layer names of content/project.json, for fixtures that build a
// scene by hand: they take the names from the project instead of typing them again.
#include <cstdlib>
#include <filesystem>

#include "engine/content/project_settings.h"
#include "engine/physics/physics_settings.h"

namespace sg::test {

// $SILKGROVE_SOURCE_DIR (set by ctest), else the folder this tree was built from.
inline std::filesystem::path SourceDir() {
    if (const char* source = std::getenv("SILKGROVE_SOURCE_DIR")) return source;
    return SG_SOURCE_DIR;
}

// Names every layer as content/project.json does; the collision matrix and the rest stay.
inline void UseProjectLayerNames(sg::PhysicsSettings& layers) {
    static const sg::ProjectSettings project =
        sg::ProjectSettings::Load(SourceDir() / "content" / "project.json");
    layers.names = project.layerNames;
}

}  // namespace sg::test
