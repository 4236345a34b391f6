#pragma once
// What a scene needs for the game to load it and play it to its end, beyond what each component
// checks of its own fields: the content validator holds every scene to these rules
// (silkgrove --validate-content), so that a scene it passes does not stop the game mid-level.
//   - a spawner with creature types has a spline path of at least two points, and an element
//     template of each type it spawns under the element catalogue;
//   - a level with a tree has a spider, and no scene has two; the spider's web types have templates;
//   - a scene where something reads the progress has one progress store, never two;
//   - a text's font names a font of fonts/, never a path.
#include <filesystem>

#include "engine/content/content_error.h"

namespace sg {
struct DescriptionSet;
}

namespace silkgrove {

void CheckLevelScene(const std::filesystem::path& contentDir, const sg::DescriptionSet& scene,
                     sg::ContentProblems& problems);

}  // namespace silkgrove
