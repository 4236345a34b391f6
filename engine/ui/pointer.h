#pragma once
// The runtime's input model: the primary pointer (the mouse as a finger, or the first touch),
// polled once per frame from a source (the window, a script, a recording). Positions are pixels
// with y growing upward, (0, 0) the lower-left corner of the screen.
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"

namespace sg {

// What the pointer did in one frame.
struct PointerFrame {
    bool down = false;  // held at the end of the frame
    Vector2 position;   // pixels, y up
    int fingerId = 0;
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
    // The engine's input system, created on first use.
    static Input& Of(Engine& engine) { return engine.GetOrAddSystem<Input>(); }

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

    void PollInput(Engine& engine) override {
        PointerFrame next = current;
        if (src) src->Poll(engine, engine.time().unscaledDeltaTime, next);
        pressed = next.down && !current.down;
        released = !next.down && current.down;
        current = next;
    }

private:
    PointerSource* src = nullptr;
    std::unique_ptr<PointerSource> owned;
    PointerFrame current;
    bool pressed = false;
    bool released = false;
};

// A pointer driven by a script of frames, for tests and the autoplayer: each queued frame is
// used by one engine frame; with the queue empty the pointer keeps its last state.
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
    void Press(Vector2 p) { frames.push_back({true, p, 0}); }
    void Hold(Vector2 p, int count = 1) {
        for (int i = 0; i < count; ++i) frames.push_back({true, p, 0});
    }
    // Moves while held from `from` to `to` in `count` frames (the last frame is at `to`).
    void Drag(Vector2 from, Vector2 to, int count) {
        for (int i = 1; i <= count; ++i)
            frames.push_back({true, Vector2::Lerp(from, to, float(i) / count), 0});
    }
    void Release(Vector2 p) { frames.push_back({false, p, 0}); }
    void Idle(int count = 1) {
        for (int i = 0; i < count; ++i) frames.push_back({false, LastQueuedPosition(), 0});
    }
    bool Empty() const { return next >= frames.size(); }
    std::size_t Pending() const { return frames.size() - next; }

private:
    Vector2 LastQueuedPosition() const { return frames.empty() ? last.position : frames.back().position; }
    std::vector<PointerFrame> frames;
    std::size_t next = 0;
    PointerFrame last;
};

}  // namespace sg
