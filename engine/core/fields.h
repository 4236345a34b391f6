#pragma once
// Authored fields. Each component type lists its stored fields once, in
// `void Fields(FieldVisitor& v)`: `v.Field("speed", speed);`. Scene loading and saving, copying
// a template, validation and debug dumps are all visitors over that one list.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace sg {

class GameObject;
class Component;
class Transform;

// A set of the 32 physics layers, one bit each.
struct LayerMask {
    std::int32_t value = 0;
    bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value & (1 << layer)) != 0; }
    bool operator==(const LayerMask& o) const { return value == o.value; }
};

// A reference field, type-erased: what it may point at and how to read and write it.
struct RefField {
    // The declared target type of the Ref (GameObject, Transform, a component class or an interface).
    const std::type_info* targetType = nullptr;
    bool targetIsGameObject = false;
    void* ref = nullptr;
    Object* (*get)(void* ref) = nullptr;
    // Points the Ref at `candidate` when it has the target type; returns false otherwise.
    bool (*set)(void* ref, Object* candidate) = nullptr;
    void (*clear)(void* ref) = nullptr;
};

// A list field (std::vector of any field type), type-erased.
struct ListField {
    void* list = nullptr;
    std::size_t (*size)(void* list) = nullptr;
    void (*resize)(void* list, std::size_t n) = nullptr;
    // Visits element `i` as a field named `name`.
    void (*element)(void* list, std::size_t i, class FieldVisitor& v, std::string_view name) = nullptr;
};

// Named values of an enumeration for authoring (names as written in files).
struct EnumName {
    const char* name;
    int value;
};

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    virtual void Field(std::string_view name, bool& v) = 0;
    virtual void Field(std::string_view name, int& v) = 0;
    virtual void Field(std::string_view name, float& v) = 0;
    virtual void Field(std::string_view name, std::string& v) = 0;
    virtual void Field(std::string_view name, Vector2& v) = 0;
    virtual void Field(std::string_view name, Vector3& v) = 0;
    virtual void Field(std::string_view name, Quaternion& v) = 0;
    virtual void Field(std::string_view name, Color& v) = 0;
    virtual void Field(std::string_view name, LayerMask& v) = 0;
    virtual void Reference(std::string_view name, const RefField& ref) = 0;
    virtual void List(std::string_view name, const ListField& list) = 0;
    // An enumeration stored as its integer value; `names` (may be empty) lets files use names.
    virtual void Enum(std::string_view name, int& value, const std::vector<EnumName>& names) = 0;

    template <class E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
    void Field(std::string_view name, E& e, const std::vector<EnumName>& names = {}) {
        int v = static_cast<int>(e);
        Enum(name, v, names);
        e = static_cast<E>(v);
    }

    template <class T>
    void Field(std::string_view name, Ref<T>& r) {
        RefField f;
        f.targetType = &typeid(T);
        f.targetIsGameObject = std::is_same_v<T, GameObject>;
        f.ref = &r;
        f.get = [](void* p) -> Object* {
            T* t = static_cast<Ref<T>*>(p)->get();
            if (!t) return nullptr;
            if constexpr (std::is_base_of_v<Object, T>) {
                return static_cast<Object*>(t);
            } else {
                return dynamic_cast<Object*>(t);
            }
        };
        f.set = [](void* p, Object* o) -> bool {
            T* t = dynamic_cast<T*>(o);
            if (!t) return false;
            static_cast<Ref<T>*>(p)->Reset(t);
            return true;
        };
        f.clear = [](void* p) { static_cast<Ref<T>*>(p)->Reset(); };
        Reference(name, f);
    }

    template <class T>
    void Field(std::string_view name, std::vector<T>& list) {
        ListField f;
        f.list = &list;
        f.size = [](void* p) { return static_cast<std::vector<T>*>(p)->size(); };
        f.resize = [](void* p, std::size_t n) { static_cast<std::vector<T>*>(p)->resize(n); };
        f.element = [](void* p, std::size_t i, FieldVisitor& v, std::string_view n) {
            if constexpr (std::is_same_v<T, bool>) {
                // std::vector<bool> has no element references
                bool b = (*static_cast<std::vector<T>*>(p))[i];
                v.Field(n, b);
                (*static_cast<std::vector<T>*>(p))[i] = b;
            } else {
                v.Field(n, (*static_cast<std::vector<T>*>(p))[i]);
            }
        };
        List(name, f);
    }
};

}  // namespace sg
