/*
 * Advances suspended coroutines and recycles their frames. A step tests the wait that the last
 * co_await recorded in the promise; once it holds, the clock is copied in and the coroutine
 * resumed, up to its next co_await. A routine that awaits another steps that child first, so the
 * call descends to the innermost one. Frames come from one locked pool shared by all routines,
 * through the promise's operator new and delete.
 */
#include "engine/core/routine.h"

#include <mutex>
#include <new>

namespace sg {

namespace {
// Free lists of routine frames by size class (64-byte steps up to 4 KiB; larger frames go to the
// heap directly). Blocks are never given back: a game runs about the same routines all along.
class FramePool {
public:
    static constexpr std::size_t kStep = 64;
    static constexpr std::size_t kClasses = 64;

    void* Take(std::size_t size) {
        const std::size_t k = ClassOf(size);
        if (k >= kClasses) return ::operator new(size);
        {
            std::lock_guard<std::mutex> hold(lock);
            if (FreeBlock* b = free[k]) {
                free[k] = b->next;
                return b;
            }
        }
        // Allocates the full class size, not `size`: a request for 65 bytes gets 128, since the
        // block may later serve any frame of its class.
        return ::operator new((k + 1) * kStep);
    }
    // `size` must be the one passed to Take, as it alone picks the list the block joins.
    void Give(void* frame, std::size_t size) {
        const std::size_t k = ClassOf(size);
        if (k >= kClasses) {
            ::operator delete(frame);
            return;
        }
        std::lock_guard<std::mutex> hold(lock);
        auto* b = static_cast<FreeBlock*>(frame);
        b->next = free[k];
        free[k] = b;
    }

private:
    // The link is written into the freed frame itself, so giving a block back allocates nothing.
    struct FreeBlock {
        FreeBlock* next;
    };
    // Sizes 1 to 64 give class 0, 65 gives 1, and 4096 gives 63, the last pooled class.
    static std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kStep; }
    std::mutex lock;
    FreeBlock* free[kClasses] = {};
};

FramePool& Frames() {
    // Never destroyed: a routine may end after static destruction has begun.
    static FramePool* pool = new FramePool;
    return *pool;
}
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    return Frames().Take(size);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    Frames().Give(frame, size);
}

bool Routine::Step(const Clock& now, bool firstRun) {
    if (!handle) return true;
    return StepHandle(handle, now, firstRun);
}

bool Routine::StepHandle(co::coroutine_handle<promise_type> h, const Clock& now, bool firstRun) {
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
                    // A microsecond of slack: a wait until 2.0 is over at 1.9999995.
                    ready = now.game + 1e-6 >= p.until;
                    break;  // float deltas, see the engine
                case WaitKind::Realtime:
                    ready = now.real + 1e-6 >= p.until;
                    break;
                case WaitKind::Frame:
                    // Strictly later, so a wait begun in frame 10 holds through further steps in
                    // frame 10 and ends in 11.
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
                    // Unlinked before it is destroyed, or DestroyChain would destroy the same
                    // frame again.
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
        // The next co_await computes from these: resumed at 3.0, a wait of 0.5 seconds ends at
        // 3.5.
        p.nowGame = now.game;
        p.nowReal = now.real;
        p.nowFrame = now.frame;
        p.nowFixedSteps = now.fixedSteps;
        h.resume();
        // Thrown from here, a child's exception passes through the enclosing StepHandle calls to
        // Step's caller without resuming the awaiting routine. The child stays linked and is freed
        // with its parent.
        if (p.exception) {
            auto e = std::exchange(p.exception, nullptr);
            std::rethrow_exception(e);
        }
        if (h.done()) return true;
        // From now on the recorded wait decides. A condition found true below is tested again at
        // the loop's top, so it can run twice in one step.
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
                // Timed and counted waits are not tested in the step that began them, so even
                // WaitForSeconds(0) gives up control until the next Step.
                return false;
        }
    }
}

}  // namespace sg
