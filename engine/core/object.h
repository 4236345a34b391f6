#pragma once
// Every game object and component is an Object: it owns a slot in the object registry, so that
// handles (Ref<T>) can tell when their target is gone. Refs are small values: a cached pointer,
// a slot index and the slot's generation at the time the Ref was made.
#include <cstdint>
#include <type_traits>
#include <vector>

namespace sg {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint32_t SlotIndex() const { return slotIndex; }
    std::uint32_t Generation() const { return generation; }

private:
    std::uint32_t slotIndex;
    std::uint32_t generation;
};

// Slots of live objects. A slot's generation changes when its object is destroyed, so a Ref made
// earlier no longer matches.
class ObjectRegistry {
public:
    static bool Alive(std::uint32_t index, std::uint32_t generation) {
        const auto& s = Slots();
        return index < s.size() && s[index].generation == generation && s[index].object != nullptr;
    }
    static Object* Resolve(std::uint32_t index, std::uint32_t generation) {
        const auto& s = Slots();
        return index < s.size() && s[index].generation == generation ? s[index].object : nullptr;
    }
    static std::size_t LiveCount();

private:
    friend class Object;
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    // Inline: every Ref's look-up reads it.
    static std::vector<Slot>& Slots() {
        static std::vector<Slot> slots(1);  // slot 0 is never used, so a zero Ref never matches
        return slots;
    }
    static std::vector<std::uint32_t>& FreeSlots();
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}             // NOLINT
    Ref(T* target) { Reset(target); }  // NOLINT: a Ref is made from a pointer as easily as a pointer
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other)  // NOLINT
        : ptr(other.get()), index(ptr ? other.index : 0), generation(ptr ? other.generation : 0) {}

    // A handle to `target` that lives as long as the object in slot `index` of generation
    // `generation`: for a part of a component that is no Object itself (the pool an installer
    // holds). Slot 0 stands for an instance the program owns outside every scene and binds
    // before the first one loads; it never reads as empty.
    static Ref Tracking(T* target, std::uint32_t index, std::uint32_t generation) {
        Ref r;
        if (!target) return r;
        r.ptr = target;
        r.index = index;
        r.generation = index == 0 ? 0 : generation;
        return r;
    }

    void Reset(T* target = nullptr) {
        ptr = target;
        if (!target) {
            index = generation = 0;
            return;
        }
        const Object* o;
        if constexpr (std::is_base_of_v<Object, T>) {
            o = static_cast<const Object*>(target);
        } else {
            o = dynamic_cast<const Object*>(target);
        }
        if (!o) {
            ptr = nullptr;
            index = generation = 0;
            return;
        }
        index = o->SlotIndex();
        generation = o->Generation();
    }

    // The target, or nullptr once it has been destroyed.
    T* get() const { return ptr && (index == 0 || ObjectRegistry::Alive(index, generation)) ? ptr : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    template <class U>
    friend class Ref;
    T* ptr = nullptr;
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
};

}  // namespace sg
