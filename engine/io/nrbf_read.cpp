// Reading a stream into a graph: every record checked against the format and the read limits,
// references resolved once the whole stream is in, and the graph checked for cycles.
#include <algorithm>
#include <cstring>
#include <deque>
#include <map>

#include "engine/core/bit_cast.h"
#include "engine/io/nrbf.h"

namespace sg::nrbf {

namespace {

// Turns a byte stream into a Graph in one forward pass and then ties up the references. Read
// builds one Reader and calls Run once. Each object record enters the graph and the id table, and
// its contents may hold further records, so ReadObjectRecord, ReadClassValues or ReadArray, and
// ReadValue call one another with the depth passed along. References are kept as fixups, because
// their target may come later in the stream. After the end record they are resolved, the root is
// looked up and the graph is checked for cycles, in that order.
bool IsKnownPrimitive(std::uint8_t t) {
    // The code 4 lies inside the range but has no enumerator in PrimitiveType, so it is refused
    // like 0 or 17.
    return t >= 1 && t <= 16 && t != 4;
}

// A small map from 32-bit ids to values, kept as an unsorted vector and searched from the front,
// so a lookup takes time in proportion to the entries. Keys stay unique because both ways of
// adding look for the key first.
template <typename T>
class FlatMap {
public:
    // The pointer leads into the vector, so an Insert or Assign that grows it leaves the pointer
    // dangling. Callers copy what they need before they read on.
    const T* Find(std::int32_t key) const {
        for (const auto& [k, v] : items) {
            if (k == key) return &v;
        }
        return nullptr;
    }
    // Returns false and changes nothing when the key is taken, which is how an object id or
    // library id used twice is noticed.
    bool Insert(std::int32_t key, T value) {
        if (Find(key)) return false;
        items.emplace_back(key, std::move(value));
        return true;
    }
    // Replaces the value of a key that is already present, where Insert would refuse.
    void Assign(std::int32_t key, T value) {
        for (auto& [k, v] : items) {
            if (k == key) {
                v = std::move(value);
                return;
            }
        }
        items.emplace_back(key, std::move(value));
    }
    void Reserve(std::size_t n) { items.reserve(n); }

private:
    std::vector<std::pair<std::int32_t, T>> items;
};

// The state of one read. Run moves the graph out at the end, so a Reader serves a single stream.
// It holds a view of the bytes and a reference to the limits, and both must outlive it.
class Reader {
public:
    Reader(std::span<const std::uint8_t> bytes, const ReadLimits& limits) : in(bytes), limits(limits) {}

    // Reads the header, then records up to MessageEnd; bytes after that are not looked at. Only
    // libraries and objects may stand at the top level, since a null, a reference or a typed
    // primitive needs a slot to fill.
    Graph Run() {
        // Every object takes at least five bytes of the stream.
        std::size_t expected = std::min(limits.maxObjects, in.size() / 5 + 1);
        // The estimate is capped by the object limit: with the default limits a stream of 1000
        // bytes reserves 1000 / 5 + 1 = 201 entries, and a very long one no more than 4096.
        graph.objects.reserve(expected);
        ids.Reserve(expected);
        if (U8() != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) {
            Fail("the stream does not start with a SerializationHeader", 0);
        }
        // Only the id of the root is known here. Its index is looked up after the last record,
        // once the object has been read.
        std::int32_t rootId = I32();
        I32();  // header id
        std::int32_t major = I32();
        std::int32_t minor = I32();
        if (major != 1 || minor != 0)
            Fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
        while (true) {
            // The place of the kind byte is kept so that errors point at the start of the record
            // and not at where reading stopped.
            std::size_t at = pos;
            std::uint8_t kind = U8();
            CountRecord();
            if (kind == static_cast<std::uint8_t>(RecordType::MessageEnd)) break;
            if (kind == static_cast<std::uint8_t>(RecordType::BinaryLibrary)) {
                ReadLibrary();
                continue;
            }
            if (!HoldsObject(kind)) FailRecord(kind, at, "at the top level");
            ReadObjectRecord(static_cast<RecordType>(kind), at, 0);
        }
        // Must run before the cycle check, which uses the index in each object value to address
        // the graph; an unresolved reference still holds -1.
        ResolveReferences();
        const int* root = ids.Find(rootId);
        if (!root) Fail("the root object " + std::to_string(rootId) + " is not in the stream");
        graph.root = *root;
        CheckAcyclic();
        // The graph is a member, so returning it without the move would copy it.
        return std::move(graph);
    }

private:
    // Reports the current position, which may already be past the faulty field. Callers that saved
    // the start of the field use the overload below.
    [[noreturn]] void Fail(const std::string& what) { throw FormatError(what, pos); }
    [[noreturn]] void Fail(const std::string& what, std::size_t at) { throw FormatError(what, at); }
    [[noreturn]] void FailRecord(std::uint8_t kind, std::size_t at, const char* where) {
        // Kinds up to 17 have an enumerator, so they are known but misplaced. Higher ones are
        // reported by number and never cast to RecordType.
        if (kind <= static_cast<std::uint8_t>(RecordType::ArraySingleString)) {
            Fail(std::string("unexpected ") + RecordTypeName(static_cast<RecordType>(kind)) + " record " +
                     where,
                 at);
        }
        Fail("unknown record kind " + std::to_string(kind) + " " + where, at);
    }

    // The position never passes the end, because each read calls this before it advances, so the
    // subtraction cannot wrap. Adding n to the position instead could overflow for a large n.
    void Need(std::size_t n) {
        if (in.size() - pos < n)
            Fail("the stream ends early (" + std::to_string(n) + " more bytes needed)");
    }
    std::uint8_t U8() {
        Need(1);
        return in[pos++];
    }
    // The lowest byte comes first whatever the byte order of the host: 2C 01 00 00 gives 0x2C + (1
    // << 8) = 300. At most 8 bytes fit the result.
    std::uint64_t LittleEndian(std::size_t n) {
        Need(n);
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(in[pos + i]) << (8 * i);
        pos += n;
        return v;
    }
    std::int32_t I32() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(LittleEndian(4))); }
    // Accepts 0 up to and including the limit. The sign is tested before the cast to size_t, which
    // would turn -1 into a huge number. Callers rely on this bound when they reserve room for the
    // result.
    std::int32_t Count(const char* what, std::size_t limit) {
        std::size_t at = pos;
        std::int32_t n = I32();
        if (n < 0) Fail(std::string("negative ") + what + " " + std::to_string(n), at);
        if (static_cast<std::size_t>(n) > limit) {
            Fail(std::string(what) + " " + std::to_string(n) + " is over the limit of " +
                     std::to_string(limit),
                 at);
        }
        return n;
    }
    // The length is stored seven bits to a byte, low bits first, with the top bit set while more
    // bytes follow: AC 02 gives 0x2C + (2 << 7) = 300. The text is then copied byte for byte.
    std::string String() {
        std::size_t at = pos;
        std::uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            // Shifts of 0, 7, 14, 21 and 28 are allowed, so a sixth length byte is refused.
            if (shift > 28) Fail("a string length takes more than five bytes", at);
            std::uint8_t b = U8();
            length |= static_cast<std::uint32_t>(b & 0x7f) << shift;
            if ((b & 0x80) == 0) break;
        }
        // The limit and the bytes left are both checked before the string is built, so a false
        // length allocates nothing.
        if (length > limits.maxStringBytes) {
            Fail("a string of " + std::to_string(length) + " bytes is over the limit of " +
                     std::to_string(limits.maxStringBytes),
                 at);
        }
        Need(length);
        std::string s(reinterpret_cast<const char*>(in.data() + pos), length);
        pos += length;
        return s;
    }
    // Called once for each kind byte, at the top level and in ReadValue. ReadObjectRecord leaves
    // the counting to its callers, so a record is not counted twice.
    void CountRecord() {
        if (++records > limits.maxRecords)
            Fail("more than " + std::to_string(limits.maxRecords) + " records");
    }
    // Keeps a total for the whole stream, since many arrays can each be within their own limit and
    // a run of nulls fills many slots from a few bytes. Callers add to it before they reserve
    // room.
    void CountValues(std::size_t n) {
        values += n;
        if (values > limits.maxValues)
            Fail("more than " + std::to_string(limits.maxValues) + " values in the stream");
    }

    PrimitiveType PrimitiveTypeByte() {
        std::size_t at = pos;
        std::uint8_t t = U8();
        if (!IsKnownPrimitive(t)) Fail("unknown primitive type " + std::to_string(t), at);
        return static_cast<PrimitiveType>(t);
    }

    // Reads a bare value with no kind or type byte in front of it; the type comes from the class,
    // the array or the byte the caller has just read.
    Value Primitive(PrimitiveType type) {
        Value v = Value::Raw(type, 0);
        // A width of 0 means that the type has its own decoding below.
        if (const int width = FixedWidth(type)) {
            v.bits = LittleEndian(width);
            return v;
        }
        switch (type) {
            case PrimitiveType::Boolean:
                // Any nonzero byte becomes 1, so all true values have the same bits.
                v.bits = U8() != 0 ? 1 : 0;
                break;
            case PrimitiveType::Decimal:
                // A Decimal is text in the stream, so the value holds an index. It is taken before
                // the push and thus names the entry about to be added, 0 for the first.
                v.bits = graph.decimals.size();
                graph.decimals.push_back(String());
                break;
            case PrimitiveType::Char: {
                std::size_t at = pos;
                std::uint8_t lead = U8();
                // The leading one bits of the first byte tell how many bytes follow. A
                // continuation byte (80 to BF) or anything from F8 up cannot start a character and
                // gives -1.
                int more = lead < 0x80           ? 0
                           : (lead >> 5) == 0x6  ? 1
                           : (lead >> 4) == 0xe  ? 2
                           : (lead >> 3) == 0x1e ? 3
                                                 : -1;
                if (more < 0) Fail("a Char is not valid UTF-8", at);
                // The mask keeps the payload of the lead byte: 0x1F, 0x0F or 0x07 for one, two or
                // three further bytes. For E2 82 AC the value goes from 2 to 0x82 and ends as
                // 0x20AC.
                std::uint32_t cp = more == 0 ? lead : lead & (0x3f >> more);
                for (int i = 0; i < more; ++i) {
                    std::uint8_t c = U8();
                    if ((c & 0xc0) != 0x80) Fail("a Char is not valid UTF-8", at);
                    cp = (cp << 6) | (c & 0x3f);
                }
                v.bits = cp;
                break;
            }
            default:  // the fixed-width kinds, above
                break;
        }
        return v;
    }

    // Reads the extra data that belongs to a type code the caller has already read. Codes without
    // extra data, such as String or Object, take nothing from the stream.
    MemberType TypeInfo(BinaryType binary) {
        MemberType t;
        t.binary = binary;
        switch (binary) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                t.primitive = PrimitiveTypeByte();
                break;
            case BinaryType::SystemClass:
                t.className = String();
                break;
            case BinaryType::Class: {
                t.className = String();
                // Saved in a statement of its own, because the order in which call arguments are
                // evaluated is not fixed and I32 moves the position.
                std::size_t at = pos;
                t.library = LibraryName(I32(), at);
                break;
            }
            default:
                break;
        }
        return t;
    }

    // A library has to be named earlier in the stream than its first use; unlike object
    // references, this is not put off to the end.
    const std::string& LibraryName(std::int32_t id, std::size_t at) {
        const std::string* name = libraries.Find(id);
        if (!name) Fail("library " + std::to_string(id) + " is used before it is named", at);
        return *name;
    }

    void ReadLibrary() {
        std::size_t at = pos;
        std::int32_t id = I32();
        std::string name = String();
        if (!libraries.Insert(id, std::move(name)))
            Fail("library " + std::to_string(id) + " is named twice", at);
    }

    // Claims the id and returns the index by which callers must address the object, since the
    // vector may move as it grows. Classes and arrays are added while still empty, so an outer
    // object gets a lower index than those nested in it. Negative ids are accepted, 0 is not.
    int NewObject(std::int32_t id, std::size_t at, Object o) {
        if (id == 0) Fail("object id 0", at);
        if (graph.objects.size() >= limits.maxObjects)
            Fail("more than " + std::to_string(limits.maxObjects) + " objects", at);
        int index = graph.AddObject(std::move(o));
        if (!ids.Insert(id, index)) Fail("object id " + std::to_string(id) + " is used twice", at);
        return index;
    }

    // Reads the object record whose kind byte (at `at`) has just been read; returns its index.
    int ReadObjectRecord(RecordType kind, std::size_t at, std::size_t depth) {
        // Top-level records have depth 0 and each nesting adds 1, so with the default limit 32
        // passes and 33 fails. This also bounds the recursion through ReadValue.
        if (depth > limits.maxDepth)
            Fail("records nest deeper than " + std::to_string(limits.maxDepth), at);
        switch (kind) {
            case RecordType::BinaryObjectString: {
                std::int32_t id = I32();
                Object o;
                o.kind = Object::Kind::String;
                o.text = String();
                return NewObject(id, at, std::move(o));
            }
            case RecordType::ClassWithId: {
                std::int32_t id = I32();
                std::size_t metaAt = pos;
                std::int32_t metadataId = I32();
                // Only records that spell out their members are entered in classOfId, so the id
                // must belong to such an object and not to another ClassWithId.
                const int* meta = classOfId.Find(metadataId);
                if (!meta) {
                    Fail(
                        "ClassWithId refers to object " + std::to_string(metadataId) + ", which has no class",
                        metaAt);
                }
                // The class index is passed by value, since nested records can grow classOfId and
                // move the entry that meta points at.
                return ReadClassValues(id, at, *meta, depth);
            }
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes: {
                std::int32_t id = I32();
                ClassInfo info;
                info.name = String();
                std::int32_t n = Count("member count", limits.maxMembers);
                info.memberNames.reserve(static_cast<std::size_t>(n));
                info.memberTypes.reserve(static_cast<std::size_t>(n));
                for (std::int32_t i = 0; i < n; ++i) info.memberNames.push_back(String());
                // The stream lists the codes of all members first and their extra data afterwards,
                // so the codes are kept until then. An Int32 member and a String member give the
                // codes 0 and 1, followed by a single 8 for Int32.
                std::vector<BinaryType> binaries;
                for (std::int32_t i = 0; i < n; ++i) {
                    std::size_t typeAt = pos;
                    std::uint8_t b = U8();
                    if (b > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
                        Fail("unknown member type " + std::to_string(b), typeAt);
                    }
                    binaries.push_back(static_cast<BinaryType>(b));
                }
                for (std::int32_t i = 0; i < n; ++i)
                    info.memberTypes.push_back(TypeInfo(binaries[static_cast<std::size_t>(i)]));
                if (kind == RecordType::ClassWithMembersAndTypes) {
                    std::size_t libAt = pos;
                    info.library = LibraryName(I32(), libAt);
                }
                int classIndex = graph.AddClassInfo(std::move(info));
                // Entered before the values are read, so that an object nested in this first
                // instance can already name the class by id. If the id is a repeated one,
                // NewObject throws next.
                classOfId.Assign(id, classIndex);
                return ReadClassValues(id, at, classIndex, depth);
            }
            case RecordType::BinaryArray: {
                std::int32_t id = I32();
                std::size_t shapeAt = pos;
                std::uint8_t shape = U8();
                std::int32_t rank = I32();
                // Only shape 0 with rank 1 is read, the plain one-dimensional array; it has one
                // length and no lower bounds.
                if (shape != 0 || rank != 1) {
                    Fail("unsupported array shape " + std::to_string(shape) + " of rank " +
                             std::to_string(rank),
                         shapeAt);
                }
                std::int32_t length = Count("array length", limits.maxArrayLength);
                std::size_t typeAt = pos;
                std::uint8_t b = U8();
                if (b > static_cast<std::uint8_t>(BinaryType::PrimitiveArray))
                    Fail("unknown element type " + std::to_string(b), typeAt);
                return ReadArray(id, at, TypeInfo(static_cast<BinaryType>(b)), length, depth);
            }
            case RecordType::ArraySinglePrimitive: {
                std::int32_t id = I32();
                std::int32_t length = Count("array length", limits.maxArrayLength);
                // This record has no element type code, just the primitive type after the length.
                // The type is built here so that ReadArray can treat all arrays alike.
                return ReadArray(id, at, MemberType::Primitive(PrimitiveTypeByte()), length, depth);
            }
            case RecordType::ArraySingleObject: {
                std::int32_t id = I32();
                std::int32_t length = Count("array length", limits.maxArrayLength);
                return ReadArray(id, at, MemberType::Object(), length, depth);
            }
            case RecordType::ArraySingleString: {
                std::int32_t id = I32();
                std::int32_t length = Count("array length", limits.maxArrayLength);
                return ReadArray(id, at, MemberType::String(), length, depth);
            }
            default:
                FailRecord(static_cast<std::uint8_t>(kind), at, "where an object was expected");
        }
    }

    // Reads one value per declared member, in order. The object is looked up by index for each
    // push, because reading a value may add objects and move the vector.
    int ReadClassValues(std::int32_t id, std::size_t at, int classIndex, std::size_t depth) {
        Object o;
        o.kind = Object::Kind::Class;
        o.classInfo = classIndex;
        // Value types are the objects the serializer numbers below zero.
        o.valueType = id < 0;
        int index = NewObject(id, at, std::move(o));
        std::size_t n = graph.classes[static_cast<std::size_t>(classIndex)].memberTypes.size();
        CountValues(n);
        graph.objects[static_cast<std::size_t>(index)].values.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            // Looked up again each time: reading a value may add classes and move the list.
            const MemberType& declared = graph.classes[static_cast<std::size_t>(classIndex)].memberTypes[i];
            BinaryType binary = declared.binary;
            PrimitiveType primitive = declared.primitive;
            // ReadValue needs somewhere to put a count, but it stays 0 here: runs of nulls are
            // refused outside arrays.
            std::size_t nulls = 0;
            Value v = ReadValue(binary, primitive, depth, index, i, false, nulls);
            graph.objects[static_cast<std::size_t>(index)].values.push_back(std::move(v));
        }
        return index;
    }

    // Each step yields one value or a run of nulls, until the declared length is reached. The loop
    // uses its own copy of the element type, as the object that holds the other copy may move.
    int ReadArray(std::int32_t id, std::size_t at, MemberType elementType, std::int32_t length,
                  std::size_t depth) {
        Object o;
        o.kind = Object::Kind::Array;
        o.elementType = elementType;
        int index = NewObject(id, at, std::move(o));
        CountValues(static_cast<std::size_t>(length));
        graph.objects[static_cast<std::size_t>(index)].values.reserve(static_cast<std::size_t>(length));
        std::size_t filled = 0;
        while (filled < static_cast<std::size_t>(length)) {
            std::size_t nulls = 0;
            std::size_t valueAt = pos;
            Value v = ReadValue(elementType.binary, elementType.primitive, depth, index, filled, true, nulls);
            auto& slots = graph.objects[static_cast<std::size_t>(index)].values;
            if (nulls > 0) {
                // The subtraction cannot wrap, since filled is below length here. With length 5
                // and 3 slots filled, a run of 3 is refused because 2 are left.
                if (nulls > static_cast<std::size_t>(length) - filled)
                    Fail("more nulls than the array has room for", valueAt);
                slots.insert(slots.end(), nulls, Value::Null());
                filled += nulls;
            } else {
                slots.push_back(std::move(v));
                ++filled;
            }
        }
        return index;
    }

    // Reads one member or element of declared type `type`. Runs of nulls (arrays only) are
    // returned through `nulls`.
    Value ReadValue(BinaryType binary, PrimitiveType primitive, std::size_t depth, int owner,
                    std::size_t slot, bool inArray, std::size_t& nulls) {
        // A declared primitive has no kind byte, so this must come first, or its first data byte
        // would be taken for a kind.
        if (binary == BinaryType::Primitive) return Primitive(primitive);
        while (true) {
            std::size_t at = pos;
            std::uint8_t kind = U8();
            CountRecord();
            switch (static_cast<RecordType>(kind)) {
                case RecordType::BinaryLibrary:
                    ReadLibrary();
                    // A library record fills no slot, so the loop goes on to the record that holds
                    // the value.
                    continue;
                case RecordType::ObjectNull:
                    return Value::Null();
                case RecordType::ObjectNullMultiple256:
                case RecordType::ObjectNullMultiple: {
                    if (!inArray) FailRecord(kind, at, "outside an array");
                    // The short form has its count in one byte, up to 255; the long form uses four
                    // bytes.
                    nulls = kind == static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256)
                                ? U8()
                                : static_cast<std::size_t>(Count("null count", limits.maxArrayLength));
                    // ReadArray takes a count of 0 to mean a single value, so an empty run would
                    // be stored as one null.
                    if (nulls == 0) Fail("a run of zero nulls", at);
                    return Value::Null();
                }
                case RecordType::MemberPrimitiveTyped: {
                    // A primitive in a slot not declared as primitive brings its own type byte.
                    PrimitiveType t = PrimitiveTypeByte();
                    return Primitive(t);
                }
                case RecordType::MemberReference: {
                    std::int32_t ref = I32();
                    // The slot is the index the value will have once the caller has pushed it.
                    // Until ResolveReferences runs, the value holds -1.
                    fixups.push_back({owner, slot, ref, at});
                    return Value::Object(-1);
                }
                default:
                    if (!HoldsObject(kind)) FailRecord(kind, at, "where a value was expected");
                    return Value::Object(ReadObjectRecord(static_cast<RecordType>(kind), at, depth + 1));
            }
        }
    }

    // By now all ids are known and all value lists are complete, so references forward in the
    // stream work and each saved slot exists.
    void ResolveReferences() {
        for (const Fixup& f : fixups) {
            const int* target = ids.Find(f.id);
            if (!target)
                Fail("reference to object " + std::to_string(f.id) + ", which is not in the stream", f.at);
            graph.objects[static_cast<std::size_t>(f.owner)].values[f.slot].object = *target;
        }
    }

    // Walks every reference from the root without recursion; a reference back to an object on the
    // current path is a cycle.
    void CheckAcyclic() {
        // White is not yet seen, Grey is on the current path, Black is done with everything below
        // it. Meeting a Black object again is allowed: if A holds B and C, and B also holds C,
        // then C is shared but there is no cycle.
        enum : std::uint8_t { White, Grey, Black };
        std::vector<std::uint8_t> colour(graph.objects.size(), White);
        struct Frame {
            int object;
            std::size_t next;
        };
        std::vector<Frame> stack{{graph.root, 0}};
        colour[static_cast<std::size_t>(graph.root)] = Grey;
        while (!stack.empty()) {
            Frame& top = stack.back();
            const auto& slots = graph.objects[static_cast<std::size_t>(top.object)].values;
            if (top.next == slots.size()) {
                colour[static_cast<std::size_t>(top.object)] = Black;
                stack.pop_back();
                continue;
            }
            // The frame is advanced before anything is pushed, because push_back may move the
            // frames and leave top dangling. When the walk returns here it goes on with the next
            // slot.
            const Value& v = slots[top.next++];
            if (v.kind != Value::Kind::Object) continue;
            auto target = static_cast<std::size_t>(v.object);
            if (colour[target] == Grey) throw FormatError("the object graph has a cycle");
            if (colour[target] == White) {
                colour[target] = Grey;
                stack.push_back({v.object, 0});
            }
        }
    }

    // A reference waiting for its target: the index of the object that holds it, the position
    // among its values, the id wanted, and where the record began, for the error message.
    struct Fixup {
        int owner;
        std::size_t slot;
        std::int32_t id;
        std::size_t at;
    };

    std::span<const std::uint8_t> in;
    const ReadLimits& limits;
    // The next byte to read; never greater than the size of the input.
    std::size_t pos = 0;
    std::size_t records = 0;
    std::size_t values = 0;
    Graph graph;
    // Streams hold few objects: flat lists beat hashing here (and stay bounded by the limits).
    FlatMap<int> ids;
    // From object id to index in Graph::classes, for objects whose record spelled out the class.
    FlatMap<int> classOfId;
    // From library id to name. The reader keeps these apart from object ids, so the two do not
    // collide.
    FlatMap<std::string> libraries;
    std::vector<Fixup> fixups;
};

}  // namespace

// The Reader refers to both arguments but lives only for this call. The caller gets a finished
// graph or an exception, not a partial graph.
Graph Read(std::span<const std::uint8_t> bytes, const ReadLimits& limits) {
    return Reader(bytes, limits).Run();
}

}  // namespace sg::nrbf
