#pragma once
// A scene with the touch and swipe services and a component that writes every touch and swipe
// event it receives into one journal, one line per event and "/" after each frame.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/ui/pointer.h"
#include "foundation/core/abstract_behaviour.h"
#include "foundation/input/swipe_manager.h"
#include "foundation/input/touch_manager.h"

namespace sg::test {

using namespace Foundation;
using sg::Vector2;

inline std::string Px(Vector2 v) {
    char b[64];
    std::snprintf(b, sizeof b, "%.1f,%.1f", v.x, v.y);
    return b;
}
inline std::string Fine(float f) {
    char b[32];
    std::snprintf(b, sizeof b, "%.4f", f);
    return b;
}

class EventJournal : public AbstractBehaviour {
public:
    std::vector<std::string>* journal = nullptr;
    // Called before an event is written; may throw to test how a throwing observer is handled.
    std::function<void(const std::string&)> onNote;

    void Inject(sg::Injector& in) override {
        in.Require(touch);
        in.Require(swipes);
    }
    void OnEnable() override {
        AbstractBehaviour::OnEnable();
        Observe<&EventJournal::Begin>(touch->OnTouchBegin());
        Observe<&EventJournal::Current>(touch->OnTouchCurrent());
        Observe<&EventJournal::End>(touch->OnTouchEnd());
        Observe<&EventJournal::HBegin>(touch->OnTouchBeginHorizontal());
        Observe<&EventJournal::HCurrent>(touch->OnTouchCurrentHorizontal());
        Observe<&EventJournal::HEnd>(touch->OnTouchEndHorizontal());
        Observe<&EventJournal::VBegin>(touch->OnTouchBeginVertical());
        Observe<&EventJournal::VCurrent>(touch->OnTouchCurrentVertical());
        Observe<&EventJournal::VEnd>(touch->OnTouchEndVertical());
        Observe<&EventJournal::Joystick>(touch->OnTouchJoystick());
        Observe<&EventJournal::Click>(touch->OnTouchClick());
        Observe<&EventJournal::Swipe>(swipes->OnSwipe());
    }

private:
    void Note(const std::string& line) {
        if (onNote) onNote(line);
        if (journal) journal->push_back(line);
    }
    void Begin(Vector2 p, bool isUI) { Note("begin " + Px(p) + (isUI ? " ui" : "")); }
    void Current(Vector2 p) { Note("current " + Px(p)); }
    void End(Vector2 p) { Note("end " + Px(p)); }
    void HBegin(bool right) { Note(right ? "hbegin right" : "hbegin left"); }
    void HCurrent(float k) { Note("hcur " + Fine(k)); }
    void HEnd() { Note("hend"); }
    void VBegin(bool top) { Note(top ? "vbegin top" : "vbegin bottom"); }
    void VCurrent(float k) { Note("vcur " + Fine(k)); }
    void VEnd() { Note("vend"); }
    void Joystick(Vector2 o) { Note("joy " + Fine(o.x) + "," + Fine(o.y)); }
    void Click(Vector2 p, float dur) { Note("click " + Px(p) + " " + Fine(dur)); }
    void Swipe(Vector2 v) { Note("swipe " + Px(v)); }

    sg::Ref<ITouchManager> touch;
    sg::Ref<ISwipeManager> swipes;
};

// The input scene: services first, the journal after them, a scripted pointer and a wall clock
// that advances 0.1 s before every frame.
class InputScene {
public:
    explicit InputScene(sg::PointerSource* source = nullptr, int width = 1080, int height = 1920) {
        engine.SetWallClock(&wall);
        sg::Input::Of(engine).SetSource(source ? source : &script);
        sg::Scene& scene = engine.CreateScene("input");
        sg::Engine::Construction batch(engine);
        sg::GameObject* services = scene.CreateGameObject("services");
        touch = services->AddComponent<TouchManager>();
        swipe = services->AddComponent<SwipeManager>();
        recorder = scene.CreateGameObject("journal")->AddComponent<EventJournal>();
        recorder->journal = &journal;
        batch.Finish();
        // Read at the first frame, not when the scene is built.
        engine.screenWidth = width;
        engine.screenHeight = height;
    }
    ~InputScene() { engine.SetWallClock(nullptr); }

    void Step(float dt = 1.0f / 60.0f) {
        wall.Advance(0.1);
        engine.Tick(dt);
        journal.push_back("/");
    }
    // Runs the queued script, then one more frame.
    void Play(float dt = 1.0f / 60.0f) {
        while (!script.Empty()) Step(dt);
        Step(dt);
    }
    // The journal without the entries whose first word is not one of `kinds` (frame marks stay).
    std::vector<std::string> Only(const std::vector<std::string>& kinds) const {
        std::vector<std::string> out;
        for (const std::string& line : journal) {
            const std::string word = line.substr(0, line.find(' '));
            if (line == "/") {
                out.push_back(line);
                continue;
            }
            for (const std::string& k : kinds)
                if (word == k) out.push_back(line);
        }
        return out;
    }

    sg::ManualWallClock wall{1766470000.0};
    sg::ScriptedPointer script;
    sg::Engine engine;
    std::vector<std::string> journal;
    TouchManager* touch = nullptr;
    SwipeManager* swipe = nullptr;
    EventJournal* recorder = nullptr;
};

}  // namespace sg::test
