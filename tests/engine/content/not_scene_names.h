#pragma once
// What is not a scene of the three-scene build the loading tests use (Start, Level1, Level2):
// a name outside the list, a path or file name instead of a name, another case, and build
// indices outside the list. The loader and the scene manager above it refuse each the same way.
namespace sg::test {

inline constexpr const char* kNotSceneNames[] = {
    "Level9", "scenes/Level1.json", "Level1.json", "../Level1", "", "level1"};
inline constexpr int kNotSceneIndices[] = {3, -1};

}  // namespace sg::test
