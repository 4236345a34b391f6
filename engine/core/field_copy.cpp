/*
 * Runs two visitors over the same Fields list: Collector records the source's fields in order,
 * then Applier hands them to the target by position. Plain values are copied while collecting, but
 * references, lists and records are kept as accessors into the source and read when the target
 * reaches them, so the source must stay alive and unchanged until the end. Lists and records
 * repeat the collect and apply pair on their contents with the same remap. A mismatch in kind
 * throws, possibly after some target fields have been written.
 */
#include "engine/core/field_copy.h"

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"

namespace sg {
namespace {

// The tag Applier compares before it uses an entry; it tells which member of the entry holds the
// data.
enum class Kind { Bool, Int, Float, String, V2, V3, Quat, Color, Mask, Ref, List, Enum, Record };

// A visited value is copied into its entry: a component may visit a temporary (a rect transform
// visits copies of its anchors and sets them through its setters), which is gone by the time the
// copy's fields are visited.
struct Value {
    bool b = false;
    int i = 0;
    float f = 0;
    std::string s;
    Vector2 v2;
    Vector3 v3;
    Quaternion q;
    Color c;
    LayerMask m;
};

struct Entry {
    Kind kind;
    void* ptr = nullptr;
    // These three hold pointers into the source component, not copies of its data.
    RefField ref{};
    ListField list{};
    RecordField record{};
    // Enums are visited through a temporary int (FieldVisitor::Field for enums), so their value
    // is kept here rather than a pointer to it.
    int enumValue = 0;
    Value value{};
};

class Collector : public FieldVisitor {
public:
    std::vector<Entry> entries;
    // The member pointer picks the slot of Value to fill: an int 7 becomes an entry of kind Int
    // with value.i at 7.
    template <class T>
    void Keep(Kind k, T Value::*member, const T& v) {
        Entry e{k};
        e.value.*member = v;
        entries.push_back(std::move(e));
    }
    void Visit(std::string_view, bool& v) override { Keep(Kind::Bool, &Value::b, v); }
    void Visit(std::string_view, int& v) override { Keep(Kind::Int, &Value::i, v); }
    void Visit(std::string_view, float& v) override { Keep(Kind::Float, &Value::f, v); }
    void Visit(std::string_view, std::string& v) override { Keep(Kind::String, &Value::s, v); }
    void Visit(std::string_view, Vector2& v) override { Keep(Kind::V2, &Value::v2, v); }
    void Visit(std::string_view, Vector3& v) override { Keep(Kind::V3, &Value::v3, v); }
    void Visit(std::string_view, Quaternion& v) override { Keep(Kind::Quat, &Value::q, v); }
    void Visit(std::string_view, Color& v) override { Keep(Kind::Color, &Value::c, v); }
    void Visit(std::string_view, LayerMask& v) override { Keep(Kind::Mask, &Value::m, v); }
    void Reference(std::string_view, const RefField& r) override {
        entries.push_back({Kind::Ref, nullptr, r, {}});
    }
    void List(std::string_view, const ListField& l) override {
        // Only the accessors are stored; the elements are read in Applier::List.
        entries.push_back({Kind::List, nullptr, {}, l});
    }
    void Enum(std::string_view, int& v, const std::vector<EnumName>&) override {
        entries.push_back({Kind::Enum, nullptr, {}, {}, {}, v});
    }
    void Record(std::string_view, const RecordField& r) override {
        entries.push_back({Kind::Record, nullptr, {}, {}, r});
    }
};

class Applier : public FieldVisitor {
public:
    Applier(const std::vector<Entry>& e, const std::unordered_map<const Object*, Object*>& m)
        : entries(e), remap(m) {}

    // Writes through v at once, so a component that visits a temporary can pass the new value to
    // its setter as soon as the visit returns.
    template <class T>
    void Copy(Kind k, T Value::*member, T& v) {
        const Entry* e = Next(k);
        if (e) v = e->value.*member;
    }
    void Visit(std::string_view, bool& v) override { Copy(Kind::Bool, &Value::b, v); }
    void Visit(std::string_view, int& v) override { Copy(Kind::Int, &Value::i, v); }
    void Visit(std::string_view, float& v) override { Copy(Kind::Float, &Value::f, v); }
    void Visit(std::string_view, std::string& v) override { Copy(Kind::String, &Value::s, v); }
    void Visit(std::string_view, Vector2& v) override { Copy(Kind::V2, &Value::v2, v); }
    void Visit(std::string_view, Vector3& v) override { Copy(Kind::V3, &Value::v3, v); }
    void Visit(std::string_view, Quaternion& v) override { Copy(Kind::Quat, &Value::q, v); }
    void Visit(std::string_view, Color& v) override { Copy(Kind::Color, &Value::c, v); }
    void Visit(std::string_view, LayerMask& v) override { Copy(Kind::Mask, &Value::m, v); }
    void Enum(std::string_view, int& v, const std::vector<EnumName>&) override {
        // v is the temporary int of FieldVisitor::Field, which casts it back to the enum after
        // this returns.
        if (const Entry* e = Next(Kind::Enum)) v = e->enumValue;
    }
    void Reference(std::string_view, const RefField& r) override {
        const Entry* e = Next(Kind::Ref);
        if (!e) return;
        Object* target = e->ref.get(e->ref.ref);
        if (target) {
            // A target inside the copied tree is swapped for its counterpart; one outside it is
            // not in the map and stays as it is.
            auto it = remap.find(target);
            if (it != remap.end()) target = it->second;
        }
        // An empty source reference also clears the target's, so nothing the new component set by
        // default survives. The same happens when the Ref refuses the object because its type does
        // not fit.
        if (!target || !r.set(r.ref, target)) r.clear(r.ref);
    }
    void List(std::string_view name, const ListField& l) override {
        const Entry* e = Next(Kind::List);
        if (!e) return;
        std::size_t n = e->list.size(e->list.list);
        // Grows or shrinks the target: with 3 source elements, a list that starts with 1 gets 3,
        // and an empty source empties it.
        l.resize(l.list, n);
        for (std::size_t i = 0; i < n; ++i) {
            // Each element is visited as one field, so it gets a fresh collector and a cursor
            // starting at 0. Lists within lists and records recurse from here.
            Collector c;
            e->list.element(e->list.list, i, c, name, e->list.context);
            Applier a(c.entries, remap);
            l.element(l.list, i, a, name, l.context);
        }
    }
    void Record(std::string_view, const RecordField& r) override {
        const Entry* e = Next(Kind::Record);
        if (!e) return;
        // Must outlive the applier below, which refers to its entries without copying them.
        Collector c;
        e->record.fields(e->record.record, c);
        Applier a(c.entries, remap);
        r.fields(r.record, a);
    }

private:
    // Matching goes by position and kind, not by name. If the source listed an int and then a
    // float, a target asking for the float first fails on entry 0; so does a target that asks for
    // more fields than were collected.
    const Entry* Next(Kind k) {
        if (cursor >= entries.size() || entries[cursor].kind != k)
            throw EngineError("field lists of a copied component differ between source and copy");
        return &entries[cursor++];
    }
    const std::vector<Entry>& entries;
    const std::unordered_map<const Object*, Object*>& remap;
    std::size_t cursor = 0;
};

}  // namespace

void CopyFields(Component& source, Component& target,
                const std::unordered_map<const Object*, Object*>& remap) {
    // The source is visited completely before the target's first field is written. Neither visitor
    // overrides Limits, so declared limits are not checked during a copy.
    Collector c;
    source.Fields(c);
    Applier a(c.entries, remap);
    target.Fields(a);
}

}  // namespace sg
