#pragma once
// Routines: C++20 coroutines that wait across frames. A routine is a member function returning
// Routine that uses `co_await` on one of the waits below; it is started on a component with
// StartCoroutine and runs at once up to its first wait. Routines of a component end when its
// object is deactivated or destroyed.
//
//   sg::Routine TutorialManager::WaitForSwipe() {   // game/tutorial: the level is won at the jump
//       while (!(_plMain && _plMain->pl_DoJump && _plMain->pl_DoJump->IsJumping))
//           co_await sg::NextFrame{};
//       _gameManager->Win();
//   }
//
// (`co_await sg::WaitForSeconds(0.5f)` or `co_await sg::WaitUntil(condition)` wait in the same way.)
#include <cstddef>
#include <cstdint>
#include <exception>
#include <type_traits>
#include <utility>
#include "engine/core/coroutine_support.h"

namespace sg {

// Waits `seconds` of game time (scaled by the time scale; a time scale of 0 holds it).
struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
};
// Waits `seconds` of real time, whatever the time scale.
struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
};
// Waits until the next frame (a routine started during a frame's callbacks goes on in the next one).
struct NextFrame {};
// Waits until a physics step has run after the wait began.
struct WaitForFixedUpdate {};

// A condition for WaitUntil. One made in the co_await expression itself (a temporary) must be
// trivially destructible: capture `this`, pointers, references and numbers, not strings or
// functions, since g++ 12 destroys such a temporary a second time when the routine goes on (a
// double free). A named callable (an lvalue) may hold anything.
template <class F>
concept WaitCondition = !std::is_same_v<std::remove_cvref_t<F>, class WaitUntil> &&
                        (std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<F>);

// Waits until `condition()` is true, checked once per frame (and once at once).
// The callable must outlive the wait; a lambda written in the co_await expression does.
class WaitUntil {
public:
    template <class F>
    requires WaitCondition<F>
    explicit WaitUntil(F&& f)
        : object(const_cast<void*>(static_cast<const void*>(&f))),
          call([](void* o) { return static_cast<bool>((*static_cast<std::remove_reference_t<F>*>(o))()); }) {}
    bool Check() const { return call(object); }

private:
    void* object;
    bool (*call)(void*);
};

class Routine {
public:
    enum class WaitKind { None, Seconds, Realtime, Frame, FixedStep, Condition, Child };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0;  // game or real time at which a timed wait ends
        const WaitUntil* condition = nullptr;
        WaitUntil conditionStorage{[] { return true; }};
        co::coroutine_handle<promise_type> child;
        std::exception_ptr exception;
        // Set by the runner before each resume, so waits can read the clock.
        double nowGame = 0, nowReal = 0;
        std::int64_t nowFrame = 0, nowFixedSteps = 0;
        // Frame (NextFrame) or fixed-step count (WaitForFixedUpdate) at which the wait began.
        std::int64_t waitedAt = 0;

        // Routine frames come from a pool of blocks kept by size (a frame freed is reused by the
        // next routine of about its size), so starting routines during play allocates nothing
        // once warmed.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;

        Routine get_return_object() {
            return Routine(co::coroutine_handle<promise_type>::from_promise(*this));
        }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }

        co::suspend_always await_transform(WaitForSeconds w) {
            wait = WaitKind::Seconds;
            until = nowGame + w.seconds;
            return {};
        }
        co::suspend_always await_transform(WaitForSecondsRealtime w) {
            wait = WaitKind::Realtime;
            until = nowReal + w.seconds;
            return {};
        }
        co::suspend_always await_transform(NextFrame) {
            wait = WaitKind::Frame;
            waitedAt = nowFrame;
            return {};
        }
        co::suspend_always await_transform(WaitForFixedUpdate) {
            wait = WaitKind::FixedStep;
            waitedAt = nowFixedSteps;
            return {};
        }
        co::suspend_always await_transform(WaitUntil w) {
            wait = WaitKind::Condition;
            conditionStorage = w;
            condition = &conditionStorage;
            return {};
        }
        // Awaiting another routine runs it as part of this one; this one goes on when it ends.
        co::suspend_always await_transform(Routine&& r) {
            wait = WaitKind::Child;
            child = std::exchange(r.handle, nullptr);
            return {};
        }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle(std::exchange(o.handle, nullptr)) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            handle = std::exchange(o.handle, nullptr);
        }
        return *this;
    }
    ~Routine() { Destroy(); }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;

    bool Valid() const { return static_cast<bool>(handle); }
    bool Done() const { return !handle || handle.done(); }

    // Where the clock stands when a routine is advanced.
    struct Clock {
        double game = 0, real = 0;
        std::int64_t frame = 0;       // the frame count
        std::int64_t fixedSteps = 0;  // fixed steps run so far
    };
    // Advances the routine as far as it can go at the given clock readings. Returns true when the
    // routine has ended. An exception thrown inside the routine is rethrown here.
    bool Step(const Clock& now, bool firstRun);

private:
    explicit Routine(co::coroutine_handle<promise_type> h) : handle(h) {}
    static bool StepHandle(co::coroutine_handle<promise_type> h, const Clock& now, bool firstRun);
    void Destroy() {
        if (handle) {
            DestroyChain(handle);
            handle = nullptr;
        }
    }
    static void DestroyChain(co::coroutine_handle<promise_type> h) {
        if (h.promise().child) DestroyChain(h.promise().child);
        h.destroy();
    }
    co::coroutine_handle<promise_type> handle;
};

}  // namespace sg
