#pragma once
// The level's sound, in one component: it listens to the level events the game writes to the log
// (one line each: "level 3 begun", "Web laid: ...", "Fly stuck: ...", "Tree part grown: ...",
// "Coins counted: ..." when won coins are credited) and plays the matching sound, so no class of
// the game has to know about sound. The tune starts with the level and pauses while the play
// state is paused; M toggles mute (kept in the preferences).
// Without a bound audio service it does nothing.
#include <string_view>

#include "engine/audio/audio_service.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/keys.h"
#include "foundation/core/abstract_behaviour.h"
#include "foundation/core/scene_state.h"

namespace silkgrove {

class GameSounds : public Foundation::AbstractBehaviour,
                   public sg::LogListener,
                   public Foundation::IOnUpdate {
public:
    void Inject(sg::Injector& in) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Runs while play is paused too: the mute key.
    void Update() override;

    void Heard(sg::LogLevel level, std::string_view text) override;
    // The play state updates: the tune plays.
    void Do(float deltaTime) override;
    // The play state is paused beneath another: the tune pauses.
    void DoDuringPause(float deltaTime);

    // Parts grown in this level so far (each chime a little higher).
    int partsGrown = 0;

private:
    void Play(sg::Sound s, float pitch = 1);

    sg::AudioService* audio = nullptr;
    sg::Ref<Foundation::ISceneState> sceneState;
    // The mute key, resolved once (Update runs every frame).
    const sg::Key muteKey = sg::ParseKey("M");
    bool listening = false;
};

}  // namespace silkgrove
