#pragma once
// Plays one named animation clip at a time: the clip's length comes from the authored clip table
// (clips / clipLengths, seconds) or from the call. The playing state advances by the frame time
// (game time, or unscaled time) times its speed; when a non-looping clip reaches its end the state
// stops and its onEnd handlers run once. Each Play starts a fresh state: handlers attached to the
// previous one are dropped.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/action.h"
#include "engine/core/component.h"
#include "engine/core/field_checks.h"

namespace sg {

class ClipPlayer;

class ClipState {
public:
    // Playback speed factor; 0 holds the clip.
    float speed = 1.0f;
    // Runs once when the clip reaches its end (not for looping clips).
    Action<> onEnd;

    const std::string& name() const { return clipName; }
    // Seconds.
    float length() const { return clipLength; }
    float time() const { return clipTime; }
    // 0 at the start, 1 at the end.
    float normalizedTime() const { return clipLength > 0 ? clipTime / clipLength : 1.0f; }
    void SetNormalizedTime(float t) { clipTime = t * clipLength; }
    bool isPlaying() const { return playing; }
    bool loop() const { return looping; }
    void Stop() { playing = false; }

private:
    friend class ClipPlayer;
    std::string clipName;
    float clipLength = 0;
    float clipTime = 0;
    bool playing = false;
    bool looping = false;
};

class ClipPlayer : public Component, public ICheckedFields {
public:
    static constexpr std::string_view kTypeName = "ClipPlayer";
    // The clip table: names and lengths in seconds, by position.
    std::vector<std::string> clips;
    std::vector<float> clipLengths;
    bool useUnscaledTime = false;

    // Plays a clip of the table; an unknown name is an EngineError.
    ClipState& Play(std::string_view clip);
    ClipState& Play(std::string_view clip, float length, bool loop = false);
    void Stop() { current.Stop(); }
    bool isPlaying() const { return current.isPlaying(); }
    // The last clip started (stopped and empty before the first Play).
    ClipState& state() { return current; }
    const ClipState& state() const { return current; }
    // The player has awoken and can play.
    bool isInitialized() const { return awake; }

    // Advances the playing clip by `seconds`.
    void Advance(float seconds);

    void Fields(FieldVisitor& v) override;
    // One length (seconds, 0 or more) per named clip, so that Play(name) finds it.
    void CheckFields(FieldChecks& checks) const override;
    void Awake() override { awake = true; }
    void Update() override;

private:
    ClipState current;
    bool awake = false;
};

}  // namespace sg
