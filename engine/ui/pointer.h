#pragma once
// The runtime's input model: the primary pointer (the mouse as a finger, or the first touch),
// polled once per frame from a source (the window, a script, a recording). Positions are pixels
// with y growing upward, (0, 0) the lower-left corner of the screen. The same frame carries the
// keyboard keys held (keys.h), for tools and debug keys.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/ui/keys.h"

namespace sg {

// What the pointer did in one frame.
struct PointerFrame {
    PointerFrame() = default;
    PointerFrame(bool down, Vector2 position, int fingerId = 0, KeySet keys = {})
        : down(down), position(position), fingerId(fingerId), keys(keys) {}

    bool down = false;  // held at the end of the frame
    Vector2 position;   // pixels, y up
    int fingerId = 0;
    // Keyboard keys held at the end of the frame. A source that has no keyboard leaves them as
    // they were handed in (none); a key pressed and released between two polls is reported held
    // for one frame, as the platform's Keyboard does.
    KeySet keys;
};

// Where pointer frames come from. Poll is called once per frame, before anything else runs.
class PointerSource {
public:
    virtual ~PointerSource() = default;
    // Fills the pointer's state for the frame about to run; `deltaTime` is the frame's unscaled
    // length in seconds.
    virtual void Poll(Engine& engine, float deltaTime, PointerFrame& out) = 0;
};

// The per-frame pointer state the game reads.
class Input : public EngineSystem {
public:
    // The engine's input system.
    static Input& Of(Engine& engine) { return engine.System<Input>(); }

    // The source is not owned unless given as unique_ptr; nullptr: the pointer rests, up.
    void SetSource(PointerSource* source) {
        src = source;
        owned.reset();
    }
    void SetSource(std::unique_ptr<PointerSource> source) {
        owned = std::move(source);
        src = owned.get();
    }
    PointerSource* source() const { return src; }

    // Went down in this frame.
    bool pressedThisFrame() const { return pressed; }
    // Is down (also in the frame it went down).
    bool held() const { return current.down; }
    // Went up in this frame.
    bool releasedThisFrame() const { return released; }
    // Pixels, y up; the last position while up.
    Vector2 position() const { return current.position; }
    int fingerId() const { return current.fingerId; }
    // 1 while the pointer is down, else 0.
    int touchCount() const { return current.down ? 1 : 0; }

    // Keys, by Key or by name ("N", "Escape", "F12", "Space", "Left"; keys.h lists them; an
    // unknown name is an EngineError):
    //
    //     if (Input::Of(engine).KeyDown("F12")) ShowStats();
    //     if (input.KeyHeld(Key::LeftShift)) speed *= 4;
    //
    // Went down in this frame.
    bool KeyDown(Key key) const { return keysDown.Has(key); }
    bool KeyDown(std::string_view name) const { return KeyDown(ParseKey(name)); }
    // Is down (also in the frame it went down).
    bool KeyHeld(Key key) const { return current.keys.Has(key); }
    bool KeyHeld(std::string_view name) const { return KeyHeld(ParseKey(name)); }
    // Went up in this frame.
    bool KeyUp(Key key) const { return keysUp.Has(key); }
    bool KeyUp(std::string_view name) const { return KeyUp(ParseKey(name)); }
    // Every key held now.
    const KeySet& keysHeld() const { return current.keys; }

    void PollInput(Engine& engine) override {
        PointerFrame next = current;
        if (src) src->Poll(engine, engine.time().unscaledDeltaTime, next);
        pressed = next.down && !current.down;
        released = !next.down && current.down;
        keysDown = next.keys.Without(current.keys);
        keysUp = current.keys.Without(next.keys);
        current = next;
    }

private:
    PointerSource* src = nullptr;
    std::unique_ptr<PointerSource> owned;
    PointerFrame current;
    bool pressed = false;
    bool released = false;
    KeySet keysDown;
    KeySet keysUp;
};
// Every engine has one from its construction on (the order: SystemOrder in engine/core/engine.h).
inline const bool inputDeclared = DeclareSystem<Input>(SystemOrder::Input);

// A pointer driven by a script of frames, for tests and the autoplayer: each queued frame is
// used by one engine frame; with the queue empty the pointer keeps its last state. Keys go down
// and up in frames of their own and stay held through the pointer frames queued in between:
//
//     script.TapKey("N");      // N down in one frame, up in the next
//     script.PressKey("Left"); script.Drag(a, b, 10); script.ReleaseKey("Left");
class ScriptedPointer : public PointerSource {
public:
    void Poll(Engine&, float, PointerFrame& out) override {
        if (next < frames.size()) {
            last = frames[next++];
            if (next == frames.size()) {
                frames.clear();
                next = 0;
            }
        }
        out = last;
    }
    // Queues frames: down at `p` for one frame.
    void Press(Vector2 p) { Queue(true, p); }
    void Hold(Vector2 p, int count = 1) {
        for (int i = 0; i < count; ++i) Queue(true, p);
    }
    // Moves while held from `from` to `to` in `count` frames (the last frame is at `to`).
    void Drag(Vector2 from, Vector2 to, int count) {
        for (int i = 1; i <= count; ++i) Queue(true, Vector2::Lerp(from, to, float(i) / count));
    }
    void Release(Vector2 p) { Queue(false, p); }
    void Idle(int count = 1) {
        for (int i = 0; i < count; ++i) Queue(false, LastQueued().position);
    }
    // Queues one frame, the pointer as last queued, in which the key goes down; it stays held
    // until ReleaseKey. An unknown name is an EngineError.
    void PressKey(std::string_view name) { QueueKey(ParseKey(name), true); }
    // Queues one frame in which the key goes up (nothing changes if it was not held).
    void ReleaseKey(std::string_view name) { QueueKey(ParseKey(name), false); }
    // PressKey then ReleaseKey: down in one frame, up in the next.
    void TapKey(std::string_view name) {
        const Key key = ParseKey(name);
        QueueKey(key, true);
        QueueKey(key, false);
    }
    bool Empty() const { return next >= frames.size(); }
    std::size_t Pending() const { return frames.size() - next; }

private:
    const PointerFrame& LastQueued() const { return frames.empty() ? last : frames.back(); }
    void Queue(bool down, Vector2 p) {
        const KeySet keys = LastQueued().keys;
        frames.emplace_back(down, p, 0, keys);
    }
    void QueueKey(Key key, bool down) {
        PointerFrame f = LastQueued();
        f.keys.Set(key, down);
        frames.push_back(f);
    }
    std::vector<PointerFrame> frames;
    std::size_t next = 0;
    PointerFrame last;
};

}  // namespace sg
