#include "engine/core/routine.h"

namespace sg {

bool Routine::Step(const Clock& now, bool firstRun) {
    if (!handle) return true;
    return StepHandle(handle, now, firstRun);
}

bool Routine::StepHandle(std::coroutine_handle<promise_type> h, const Clock& now, bool firstRun) {
    auto& p = h.promise();
    for (;;) {
        if (h.done()) return true;
        bool ready = firstRun;
        if (!firstRun) {
            switch (p.wait) {
                case WaitKind::None:
                    ready = true;
                    break;
                case WaitKind::Seconds:
                    ready = now.game + 1e-6 >= p.until;
                    break;  // float deltas, see the engine
                case WaitKind::Realtime:
                    ready = now.real + 1e-6 >= p.until;
                    break;
                case WaitKind::Frame:
                    ready = now.frame > p.waitedAt;
                    break;
                case WaitKind::FixedStep:
                    ready = now.fixedSteps > p.waitedAt;
                    break;
                case WaitKind::Condition:
                    ready = p.condition->Check();
                    break;
                case WaitKind::Child: {
                    bool childDone = StepHandle(p.child, now, false);
                    if (!childDone) return false;
                    auto child = std::exchange(p.child, nullptr);
                    std::exception_ptr e = child.promise().exception;
                    child.destroy();
                    if (e) std::rethrow_exception(e);
                    ready = true;
                    break;
                }
            }
        }
        if (!ready) return false;
        p.wait = WaitKind::None;
        p.nowGame = now.game;
        p.nowReal = now.real;
        p.nowFrame = now.frame;
        p.nowFixedSteps = now.fixedSteps;
        h.resume();
        if (p.exception) {
            auto e = std::exchange(p.exception, nullptr);
            std::rethrow_exception(e);
        }
        if (h.done()) return true;
        firstRun = false;
        switch (p.wait) {
            case WaitKind::Condition:
                // A condition that already holds lets the routine go on in the same frame.
                if (!p.condition->Check()) return false;
                break;
            case WaitKind::Child: {
                // The child starts at once, up to its first wait.
                bool childDone = StepHandle(p.child, now, true);
                if (!childDone) return false;
                auto child = std::exchange(p.child, nullptr);
                std::exception_ptr e = child.promise().exception;
                child.destroy();
                if (e) std::rethrow_exception(e);
                break;
            }
            default:
                return false;
        }
    }
}

}  // namespace sg
