/*
 * Runs the clock of a single clip state. Play resets that state, Update feeds the frame time to
 * Advance, and Advance wraps a looping clip or stops a finished one and calls its handlers.
 */
#include "engine/graphics/clip_player.h"

#include <cmath>
#include <string>

#include "engine/core/engine.h"

namespace sg {

// The first table entry of that name wins. Both errors are thrown before the state is touched, so
// a clip already playing goes on.
ClipState& ClipPlayer::Play(std::string_view clip) {
    for (std::size_t i = 0; i < clips.size(); ++i)
        if (clips[i] == clip) {
            if (i >= clipLengths.size())
                throw EngineError(Path() + ": clip '" + std::string(clip) + "' has no length in clipLengths");
            return Play(clip, clipLengths[i]);
        }
    throw EngineError(Path() + ": no clip named '" + std::string(clip) + "' in the clip player's table");
}

// The result refers to the one state this player owns, so a reference kept from an earlier Play
// shows the new clip.
ClipState& ClipPlayer::Play(std::string_view clip, float length, bool loop) {
    current.onEnd.Clear();
    current.clipName.assign(clip);
    current.clipLength = std::max(0.0f, length);
    current.clipTime = 0;
    current.speed = 1;
    current.looping = loop;
    current.playing = true;
    return current;
}

void ClipPlayer::Advance(float seconds) {
    if (!current.playing) return;
    current.clipTime += seconds * current.speed;
    if (current.looping) {
        if (current.clipLength > 0) {
            current.clipTime = std::fmod(current.clipTime, current.clipLength);
            // fmod keeps the sign, so with negative speed a 2 second clip at -0.5 continues at
            // 1.5.
            if (current.clipTime < 0) current.clipTime += current.clipLength;
        }
        return;
    }
    if (current.clipTime < current.clipLength && current.clipTime >= 0) return;
    // Playing backwards past the start also ends the clip, held at 0.
    current.clipTime = current.clipTime < 0 ? 0 : current.clipLength;
    // Cleared before the handlers run, so a Play made by a handler is not undone afterwards.
    current.playing = false;
    current.onEnd.Invoke();
}

void ClipPlayer::Update() {
    const Time& clock = engine().time();
    Advance(useUnscaledTime ? clock.unscaledDeltaTime : clock.deltaTime);
}

void ClipPlayer::CheckFields(FieldChecks& checks) const {
    if (clipLengths.size() != clips.size())
        checks.Fail("clipLengths", "expected one length per clip (" + std::to_string(clips.size()) +
                                       "), not " + std::to_string(clipLengths.size()));
}

void ClipPlayer::Fields(FieldVisitor& v) {
    v.Field("clips", clips);
    v.Field("clipLengths", clipLengths).Min(0);
    v.Field("useUnscaledTime", useUnscaledTime);
}

}  // namespace sg
