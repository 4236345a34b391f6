#pragma once
// The sandbox showcase (content/showcases/sandbox.json) loaded as `silkgrove --scene sandbox`
// plays it, driven only through a scripted pointer, with a journal of what happened in order:
// touch ends, swipes, the spider's aim and jump, and the level's log lines.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "foundation/core/abstract_behaviour.h"
#include "foundation/input/swipe_manager_interface.h"
#include "foundation/input/touch_manager_interface.h"
#include "game/spider/pl_check_jump.h"
#include "tests/support/game_scene.h"

namespace sg::test {

// Writes touch ends, swipes and the spider's aim and jump into the journal.
class TraceRecorder : public Foundation::AbstractBehaviour {
public:
    std::vector<std::string>* journal = nullptr;
    sg::Ref<silkgrove::PL_Main> spider;

    void Inject(sg::Injector& in) override {
        in.Require(touch);
        in.Require(swipes);
    }
    void OnEnable() override {
        AbstractBehaviour::OnEnable();
        Observe<&TraceRecorder::TouchEnd>(touch->OnTouchEnd());
        Observe<&TraceRecorder::Swipe>(swipes->OnSwipe());
    }
    void Attach(silkgrove::PL_Main* s) {
        spider = s;
        s->pl_CheckJump->OnJumpReady.Add<&TraceRecorder::JumpReady>(this);
        s->pl_DoJump->OnJumpComleted.Add<&TraceRecorder::Jumped>(this);
    }
    void Note(const std::string& line) {
        if (journal) journal->push_back(line);
    }

private:
    void TouchEnd(Vector2) { Note("touch end"); }
    void Swipe(Vector2) { Note("swipe"); }
    void JumpReady() { Note("jump ready"); }
    void Jumped() { Note("jump"); }

    sg::Ref<Foundation::ITouchManager> touch;
    sg::Ref<Foundation::ISwipeManager> swipes;
};

// The log's info lines join the journal as "log: <line>".
class JournalLog : public sg::LogSink {
public:
    explicit JournalLog(sg::Ref<TraceRecorder>& r) : recorder(r) { sg::Log::PushSink(this); }
    ~JournalLog() override { sg::Log::PopSink(this); }
    void Write(sg::LogLevel level, std::string_view text) override {
        if (level == sg::LogLevel::Info && recorder) recorder->Note("log: " + std::string(text));
    }

private:
    sg::Ref<TraceRecorder>& recorder;  // empty once the sandbox's scene is gone
};

class Sandbox : public GameScene {
public:
    // `edit` may change the sandbox's document before it is built (add a tutorial, move a point).
    explicit Sandbox(void (*edit)(nlohmann::json&) = nullptr) : log(recorder) {
        // The recorder comes first in the file, so that it hears each event before the
        // components that answer it broadcast the next one.
        sg::ComponentRegistry::Register<TraceRecorder>("TraceRecorder");
        std::ifstream file(ContentDir() / "showcases" / "sandbox.json");
        nlohmann::json doc = nlohmann::json::parse(file);
        doc["objects"].insert(
            doc["objects"].begin(),
            nlohmann::json{{"name", "TraceRecorder"}, {"components", {{{"type", "TraceRecorder"}}}}});
        if (edit) edit(doc);
        Load(doc, "showcases/sandbox.json", "sandbox", -1);
        recorder = engine.FindObjectOfType<TraceRecorder>();
        recorder->journal = &journal;
        recorder->Attach(spider);
    }
    ~Sandbox() { recorder.Reset(); }

    // The journal's lines that start with one of `prefixes`, in order.
    std::vector<std::string> Only(const std::vector<std::string>& prefixes) const {
        std::vector<std::string> out;
        for (const auto& line : journal)
            for (const auto& p : prefixes)
                if (line.rfind(p, 0) == 0) {
                    out.push_back(line);
                    break;
                }
        return out;
    }

    std::vector<std::string> journal;
    sg::Ref<TraceRecorder> recorder;
    JournalLog log;
};

}  // namespace sg::test
