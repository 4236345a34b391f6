#pragma once
// Authored fields. Each component type lists its stored fields once, in
// `void Fields(FieldVisitor& v)`, with the limits of each value where it is declared:
//
//   v.Field("speed", speed).Min(0);
//   v.Field("maxParticles", maxParticles).Range(0, 100000);
//   v.Field("clips", clips).NotEmpty();
//   v.Field("rows", rows);                          // std::vector<Row>, Row has its own Fields
//   v.Field("widthCurve", widthCurve);              // sg::Curve
//   v.Field("kinds", kinds, {{"Fly", 0}, {"Enemy", 1}});  // std::vector<Kind> by name
//
// Scene loading and saving, copying a template, validation, the schema and debug dumps are all
// visitors over that one list. A record is any struct (not a component) with its own
// `void Fields(FieldVisitor&)`; records nest and make lists like any other value.
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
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
class FieldVisitor;
class FieldChecks;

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
    // What the element type needs besides the element (the names of an enum), or nullptr.
    const void* context = nullptr;
    std::size_t (*size)(void* list) = nullptr;
    void (*resize)(void* list, std::size_t n) = nullptr;
    // Visits element `i` as a field named `name`.
    void (*element)(void* list, std::size_t i, FieldVisitor& v, std::string_view name,
                    const void* context) = nullptr;
    // Visits a default element (one that belongs to no list) as a field named `name`: what an
    // element looks like even when the list is empty.
    void (*prototype)(FieldVisitor& v, std::string_view name, const void* context) = nullptr;
};

// A record field (a struct with its own Fields), type-erased.
struct RecordField {
    void* record = nullptr;
    void (*fields)(void* record, FieldVisitor& v) = nullptr;
    // Rules across the record's fields (its `void CheckFields(FieldChecks&) const`), or nullptr.
    void (*check)(const void* record, FieldChecks& checks) = nullptr;
};

// Named values of an enumeration for authoring (names as written in files).
struct EnumName {
    const char* name;
    int value;
};

// What a value may hold beyond its type. Number limits hold for every number of the value: each
// component of a vector or colour, each element of a list. NotEmpty is about the value itself
// (a text or a list); NotZero about a vector as a whole.
struct FieldLimits {
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    bool minExclusive = false;
    bool notEmpty = false;
    bool notZero = false;

    bool Any() const { return HasNumbers() || notEmpty || notZero; }
    bool HasNumbers() const { return std::isfinite(min) || std::isfinite(max); }
    bool Allows(double v) const {
        const bool aboveMin = minExclusive ? v > min && !SameFloat(v, min) : v >= min || SameFloat(v, min);
        return aboveMin && (v <= max || SameFloat(v, max));
    }
    // A limit declared as a float (Min(0.001f)) is that float, a little above or below the
    // decimal: a fractional value that reads as the same float is on the limit, not past it.
    static bool SameFloat(double v, double limit) {
        const bool whole = v == std::floor(v) && limit == std::floor(limit);
        return !whole && static_cast<float>(v) == static_cast<float>(limit);
    }
    // "from 0 to 100", "0 or more", "more than 0", "at most 1".
    std::string Describe() const;
};

class FieldSpec;

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    FieldSpec Field(std::string_view name, bool& v);
    FieldSpec Field(std::string_view name, int& v);
    FieldSpec Field(std::string_view name, float& v);
    FieldSpec Field(std::string_view name, std::string& v);
    FieldSpec Field(std::string_view name, Vector2& v);
    FieldSpec Field(std::string_view name, Vector3& v);
    FieldSpec Field(std::string_view name, Quaternion& v);
    FieldSpec Field(std::string_view name, Color& v);
    FieldSpec Field(std::string_view name, LayerMask& v);

    // An enumeration; `names` (may be empty) lets files use names.
    template <class E>
    requires std::is_enum_v<E> FieldSpec Field(std::string_view name, E& e,
                                               const std::vector<EnumName>& names = {});

    template <class T>
    FieldSpec Field(std::string_view name, Ref<T>& r);

    template <class T>
    FieldSpec Field(std::string_view name, std::vector<T>& list);

    // A list of enumerations, by name.
    template <class E>
    requires std::is_enum_v<E> FieldSpec Field(std::string_view name, std::vector<E>& list,
                                               const std::vector<EnumName>& names);

    // A record: a struct (not a component) with `void Fields(FieldVisitor&)`.
    template <class T>
    requires(requires(T& t, FieldVisitor& v) { t.Fields(v); } && !std::is_base_of_v<Component, T>) FieldSpec
        Field(std::string_view name, T& record);

    // What each visitor does with a field of each kind.
    virtual void Visit(std::string_view name, bool& v) = 0;
    virtual void Visit(std::string_view name, int& v) = 0;
    virtual void Visit(std::string_view name, float& v) = 0;
    virtual void Visit(std::string_view name, std::string& v) = 0;
    virtual void Visit(std::string_view name, Vector2& v) = 0;
    virtual void Visit(std::string_view name, Vector3& v) = 0;
    virtual void Visit(std::string_view name, Quaternion& v) = 0;
    virtual void Visit(std::string_view name, Color& v) = 0;
    virtual void Visit(std::string_view name, LayerMask& v) = 0;
    virtual void Reference(std::string_view name, const RefField& ref) = 0;
    virtual void List(std::string_view name, const ListField& list) = 0;
    // An enumeration stored as its integer value.
    virtual void Enum(std::string_view name, int& value, const std::vector<EnumName>& names) = 0;
    virtual void Record(std::string_view name, const RecordField& record) = 0;
    // The limits of the field just visited under `name` (called once after it, only when it has any).
    virtual void Limits(std::string_view name, const FieldLimits& limits) {
        (void)name;
        (void)limits;
    }
};

// The result of FieldVisitor::Field: limits follow it in the same statement and reach the
// visitor once, when the statement ends.
class FieldSpec {
public:
    FieldSpec(FieldVisitor& v, std::string_view name) : visitor(v), name(name) {}
    FieldSpec(const FieldSpec&) = delete;
    FieldSpec& operator=(const FieldSpec&) = delete;
    ~FieldSpec() {
        if (limits.Any()) visitor.Limits(name, limits);
    }

    // From `lo` to `hi`, both allowed.
    FieldSpec& Range(double lo, double hi) {
        limits.min = lo;
        limits.max = hi;
        return *this;
    }
    FieldSpec& Min(double lo) {
        limits.min = lo;
        return *this;
    }
    FieldSpec& Max(double hi) {
        limits.max = hi;
        return *this;
    }
    // More than 0.
    FieldSpec& Positive() {
        limits.min = 0;
        limits.minExclusive = true;
        return *this;
    }
    // A text or list with at least one character or element.
    FieldSpec& NotEmpty() {
        limits.notEmpty = true;
        return *this;
    }
    // A vector that is not zero in every component (a scale, a direction).
    FieldSpec& NotZero() {
        limits.notZero = true;
        return *this;
    }

private:
    FieldVisitor& visitor;
    std::string_view name;
    FieldLimits limits;
};

inline FieldSpec FieldVisitor::Field(std::string_view name, bool& v) {
    Visit(name, v);
    return {*this, name};
}
inline FieldSpec FieldVisitor::Field(std::string_view name, int& v) {
    Visit(name, v);
    return {*this, name};
}
inline FieldSpec FieldVisitor::Field(std::string_view name, float& v) {
    Visit(name, v);
    return {*this, name};
}
inline FieldSpec FieldVisitor::Field(std::string_view name, std::string& v) {
    Visit(name, v);
    return {*this, name};
}
inline FieldSpec FieldVisitor::Field(std::string_view name, Vector2& v) {
    Visit(name, v);
    return {*this, name};
}
inline FieldSpec FieldVisitor::Field(std::string_view name, Vector3& v) {
    Visit(name, v);
    return {*this, name};
}
inline FieldSpec FieldVisitor::Field(std::string_view name, Quaternion& v) {
    Visit(name, v);
    return {*this, name};
}
inline FieldSpec FieldVisitor::Field(std::string_view name, Color& v) {
    Visit(name, v);
    return {*this, name};
}
inline FieldSpec FieldVisitor::Field(std::string_view name, LayerMask& v) {
    Visit(name, v);
    return {*this, name};
}

template <class E>
requires std::is_enum_v<E> FieldSpec FieldVisitor::Field(std::string_view name, E& e,
                                                         const std::vector<EnumName>& names) {
    int v = static_cast<int>(e);
    Enum(name, v, names);
    e = static_cast<E>(v);
    return {*this, name};
}

template <class T>
FieldSpec FieldVisitor::Field(std::string_view name, Ref<T>& r) {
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
    return {*this, name};
}

namespace detail {
template <class T>
void VisitElement(FieldVisitor& v, std::string_view name, T& element, const void* context) {
    if constexpr (std::is_enum_v<T>) {
        static const std::vector<EnumName> none;
        v.Field(name, element, context ? *static_cast<const std::vector<EnumName>*>(context) : none);
    } else {
        (void)context;
        v.Field(name, element);
    }
}

template <class T>
ListField MakeList(std::vector<T>& list, const void* context) {
    ListField f;
    f.list = &list;
    f.context = context;
    f.size = [](void* p) { return static_cast<std::vector<T>*>(p)->size(); };
    f.resize = [](void* p, std::size_t n) { static_cast<std::vector<T>*>(p)->resize(n); };
    f.element = [](void* p, std::size_t i, FieldVisitor& v, std::string_view n, const void* c) {
        auto& l = *static_cast<std::vector<T>*>(p);
        if constexpr (std::is_same_v<T, bool>) {
            // std::vector<bool> has no element references
            bool b = l[i];
            v.Field(n, b);
            l[i] = b;
        } else {
            VisitElement(v, n, l[i], c);
        }
    };
    f.prototype = [](FieldVisitor& v, std::string_view n, const void* c) {
        T element{};
        if constexpr (std::is_same_v<T, bool>)
            v.Field(n, element);
        else
            VisitElement(v, n, element, c);
    };
    return f;
}
}  // namespace detail

template <class T>
FieldSpec FieldVisitor::Field(std::string_view name, std::vector<T>& list) {
    List(name, detail::MakeList(list, nullptr));
    return {*this, name};
}

template <class E>
requires std::is_enum_v<E> FieldSpec FieldVisitor::Field(std::string_view name, std::vector<E>& list,
                                                         const std::vector<EnumName>& names) {
    List(name, detail::MakeList(list, &names));
    return {*this, name};
}

template <class T>
requires(requires(T& t, FieldVisitor& v) { t.Fields(v); } &&
         !std::is_base_of_v<Component, T>) FieldSpec FieldVisitor::Field(std::string_view name, T& record) {
    RecordField f;
    f.record = &record;
    f.fields = [](void* p, FieldVisitor& v) { static_cast<T*>(p)->Fields(v); };
    if constexpr (requires(const T& t, FieldChecks& c) { t.CheckFields(c); })
        f.check = [](const void* p, FieldChecks& c) { static_cast<const T*>(p)->CheckFields(c); };
    Record(name, f);
    return {*this, name};
}

inline std::string FieldLimits::Describe() const {
    auto num = [](double v) {
        std::string s = std::to_string(v);
        // trailing zeros of the fixed notation, and the point when nothing follows it
        if (s.find('.') != std::string::npos) {
            s.erase(s.find_last_not_of('0') + 1);
            if (s.back() == '.') s.pop_back();
        }
        return s;
    };
    const bool lo = std::isfinite(min), hi = std::isfinite(max);
    if (lo && hi && !minExclusive) return "from " + num(min) + " to " + num(max);
    if (lo && hi) return "more than " + num(min) + " and at most " + num(max);
    if (lo) return minExclusive ? "more than " + num(min) : num(min) + " or more";
    if (hi) return "at most " + num(max);
    return "any number";
}

}  // namespace sg
