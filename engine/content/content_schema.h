#pragma once
// A JSON Schema (draft-07) of scene, template and project files, made from the component
// registry: every registered component type with its fields, their value types, enum names,
// declared limits and defaults. A text editor that reads it completes type and field names and
// flags wrong values while a file is typed; the validator stays the judge of what loads
// (references, tags and layers of the project, rules across fields are beyond a schema).
// content/schema.json is this schema for every component type of the game; scene and template
// files name it with "$schema": "../schema.json".
#include <nlohmann/json.hpp>

namespace sg {

// The schema of the component types registered now (the same registry gives the same text).
nlohmann::json ContentSchema();

}  // namespace sg
