#include "foundation/scenes/scene_begin_c.h"

#include <string>

#include "engine/core/log.h"

namespace Foundation {

int SceneBegin_C::LevelSceneIndex(int level, int countScenes) {
    if (countScenes < 2) return 0;
    if (level < 1) level = 1;
    if (level <= countScenes - 1) return level;
    const long long c = countScenes - 7;
    if (c < 1) return countScenes - 1;
    // 7 + ((level - 7) mod c): the same index as the wrap by division, in whole numbers, so that
    // no level, however high, lands outside 7 .. count - 1.
    return static_cast<int>(7 + (static_cast<long long>(level) - 7) % c);
}

void SceneBegin_C::Start() {
    StartCoroutine(PickLevel());
}

sg::Routine SceneBegin_C::PickLevel() {
    // a second load started while one runs would be refused
    while (sceneManager->IsLoading()) co_await sg::NextFrame{};
    const int count = sceneManager->GetCountScenes();
    if (count < 2) {
        // the start scene alone: loading it again would start this over, frame after frame
        sg::Log::Error("SceneBegin_C: the build has no level scene after the start scene; nothing is loaded");
        co_return;
    }
    const int level = dataMainManager->GetDataMainInt(DataMainPeremen::nLevel, 1);
    const int index = LevelSceneIndex(level, count);
    if (count < 8 && level > count - 1)
        sg::Log::Warning("SceneBegin_C: level " + std::to_string(level) + " lies past a build of " +
                         std::to_string(count) + " scenes, too few to wrap around; playing the last scene");
    sceneManager->LoadSceneAsync(index);
}

}  // namespace Foundation
