#pragma once
// Multicast callbacks inside one object tree: handlers are (object, member function) pairs, so
// removing works the way adding did: `onJump.Add<&PL_Move::OnJump>(this)` and
// `onJump.Remove<&PL_Move::OnJump>(this)`. A handler added while the action runs is first called
// on the next Invoke; one removed while it runs is not called if it has not been reached yet.
// Invoking allocates nothing.
#include <cstddef>
#include <vector>

namespace sg {

template <class... Args>
class Action {
public:
    using Thunk = void (*)(void*, Args...);

    Action() = default;
    // Room for `capacity` handlers from the start: adding that many allocates nothing.
    explicit Action(std::size_t capacity) { handlers.reserve(capacity); }

    template <auto Method, class C>
    void Add(C* target) {
        AddRaw(target, &Call<Method, C>);
    }
    template <auto Method, class C>
    void Remove(C* target) {
        RemoveRaw(target, &Call<Method, C>);
    }
    // A plain function as a handler (no target object).
    void Add(void (*fn)(Args...)) { AddRaw(reinterpret_cast<void*>(fn), &CallFree); }
    void Remove(void (*fn)(Args...)) { RemoveRaw(reinterpret_cast<void*>(fn), &CallFree); }

    void Invoke(Args... args) {
        const std::size_t n = handlers.size();
        ++depth;
        struct Exit {
            Action* a;
            ~Exit() {
                if (--a->depth == 0 && a->dirty) a->Compact();
            }
        } exit{this};
        for (std::size_t i = 0; i < n; ++i) {
            Handler h = handlers[i];
            if (h.thunk) h.thunk(h.target, args...);
        }
    }
    void operator()(Args... args) { Invoke(args...); }

    bool Empty() const {
        for (const auto& h : handlers)
            if (h.thunk) return false;
        return true;
    }
    std::size_t Count() const {
        std::size_t c = 0;
        for (const auto& h : handlers) c += h.thunk != nullptr;
        return c;
    }
    void Clear() {
        if (depth > 0) {
            for (auto& h : handlers) h.thunk = nullptr;
            dirty = true;
        } else {
            handlers.clear();
        }
    }

private:
    struct Handler {
        void* target;
        Thunk thunk;
    };

    template <auto Method, class C>
    static void Call(void* target, Args... args) {
        (static_cast<C*>(target)->*Method)(args...);
    }
    static void CallFree(void* fn, Args... args) { reinterpret_cast<void (*)(Args...)>(fn)(args...); }

    void AddRaw(void* target, Thunk thunk) { handlers.push_back({target, thunk}); }
    void RemoveRaw(void* target, Thunk thunk) {
        // The last added equal handler goes first, as with delegate subtraction.
        for (std::size_t i = handlers.size(); i-- > 0;) {
            if (handlers[i].target == target && handlers[i].thunk == thunk) {
                if (depth > 0) {
                    handlers[i].thunk = nullptr;
                    dirty = true;
                } else {
                    handlers.erase(handlers.begin() + static_cast<std::ptrdiff_t>(i));
                }
                return;
            }
        }
    }
    void Compact() {
        std::size_t w = 0;
        for (std::size_t r = 0; r < handlers.size(); ++r)
            if (handlers[r].thunk) handlers[w++] = handlers[r];
        handlers.resize(w);
        dirty = false;
    }

    std::vector<Handler> handlers;
    int depth = 0;
    bool dirty = false;
};

}  // namespace sg
