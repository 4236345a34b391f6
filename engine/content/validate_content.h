#pragma once
// Checks every content file: project.json, each scene of the scene list (which must exist),
// every other file under scenes/, every showcase under showcases/ and every file under templates/. Prints one
// line per problem
// ("file: /json/pointer: what was expected") to `out` and returns the number of problems.
// A wrong project.json is reported alone (the other files are checked against its settings).
// The component types the content uses must be registered beforehand.
#include <filesystem>
#include <ostream>

namespace sg {

int ValidateContent(const std::filesystem::path& dir, std::ostream& out);

}  // namespace sg
