#pragma once
// Checks every content file: project.json, each scene of the scene list (which must exist),
// every other file under scenes/, every showcase under showcases/ and every file under templates/. Prints one
// line per problem
// ("file: /json/pointer: what was expected") to `out` and returns the number of problems.
// A wrong project.json is reported alone (the other files are checked against its settings).
// The component types the content uses must be registered beforehand.
//
// What the content library cannot judge by itself is added by the layers that can: a scene check
// sees each scene as read (every object, template instances expanded, each component's prototype
// holding the file's values), so a game can state what a level needs to be played; a folder check
// reads other folders of the content (fonts/, sprites/) with readers the content library does not
// link. Both add their problems at a file and a JSON pointer, like every other problem.
#include <filesystem>
#include <ostream>

#include "engine/content/content_error.h"

namespace sg {

struct DescriptionSet;

using SceneCheck = void (*)(const std::filesystem::path& contentDir, const DescriptionSet& scene,
                            ContentProblems& problems);
using FolderCheck = void (*)(const std::filesystem::path& contentDir, ContentProblems& problems);
// Adding the same check again adds it once.
void AddSceneCheck(SceneCheck check);
void AddFolderCheck(FolderCheck check);

int ValidateContent(const std::filesystem::path& dir, std::ostream& out);

}  // namespace sg
