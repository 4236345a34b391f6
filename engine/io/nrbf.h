#pragma once
// The .NET remoting binary format (MS-NRBF): a reader that turns a stream into a small object
// graph and a writer that turns a graph back into the stream the .NET binary object serializer
// writes for it (the same records, in the same order, with the same object ids).
//
// The reader is bounded: lengths, counts, nesting depth and the number of objects are limited,
// references must resolve and must not form a cycle, and an unknown record kind is an error.
// Every malformed input throws nrbf::FormatError; none is read past its end.
//
// The value model is nrbf.cpp, reading nrbf_read.cpp, writing nrbf_write.cpp.
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sg::nrbf {

enum class RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class PrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
};

class FormatError : public std::runtime_error {
public:
    FormatError(const std::string& what, std::size_t offset)
        : std::runtime_error(what + " at byte " + std::to_string(offset)), offset(offset) {}
    explicit FormatError(const std::string& what) : std::runtime_error(what), offset(0) {}
    std::size_t Offset() const { return offset; }

private:
    std::size_t offset;
};

// The declared type of a class member or of an array's elements.
struct MemberType {
    BinaryType binary = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Int32;  // for Primitive and PrimitiveArray
    std::string className;                           // for SystemClass and Class
    std::string library;                             // for Class: the library's (assembly's) name

    static MemberType Primitive(PrimitiveType t) { return {BinaryType::Primitive, t, {}, {}}; }
    static MemberType Object() { return {BinaryType::Object, PrimitiveType::Int32, {}, {}}; }
    static MemberType String() { return {BinaryType::String, PrimitiveType::Int32, {}, {}}; }
    static MemberType SystemClass(std::string name) {
        return {BinaryType::SystemClass, PrimitiveType::Int32, std::move(name), {}};
    }
    static MemberType Class(std::string name, std::string library) {
        return {BinaryType::Class, PrimitiveType::Int32, std::move(name), std::move(library)};
    }
    bool operator==(const MemberType&) const = default;
};

// A member's or an element's value: null, a primitive, or one of the graph's objects.
struct Value {
    enum class Kind : std::uint8_t { Null, Primitive, Object };
    Kind kind = Kind::Null;
    PrimitiveType primitive = PrimitiveType::Int32;
    // Primitives: the value's bits (integers zero- or sign-extended as their type is, Boolean 0 or
    // 1, Single and Double as their IEEE bit patterns, Char as its code point, TimeSpan and
    // DateTime as their 64-bit ticks, Decimal as the index of its text in Graph::decimals).
    std::uint64_t bits = 0;
    int object = -1;  // Object: index in Graph::objects

    static Value Null() { return {}; }
    static Value Object(int index) { return {Kind::Object, PrimitiveType::Int32, 0, index}; }
    static Value Int32(std::int32_t v);
    static Value Int16(std::int16_t v);
    static Value Single(float v);
    static Value Boolean(bool v);
    static Value Raw(PrimitiveType type, std::uint64_t bits) { return {Kind::Primitive, type, bits, -1}; }

    bool Is(PrimitiveType t) const { return kind == Kind::Primitive && primitive == t; }
    std::int32_t AsInt32() const { return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits)); }
    std::int16_t AsInt16() const { return static_cast<std::int16_t>(static_cast<std::uint16_t>(bits)); }
    float AsSingle() const;
    bool AsBoolean() const { return bits != 0; }
};

// A class as the stream names it; objects of one class share one entry.
struct ClassInfo {
    std::string name;
    std::string library;  // empty for a system class
    std::vector<std::string> memberNames;
    std::vector<MemberType> memberTypes;
};

struct Object {
    enum class Kind : std::uint8_t { Class, Array, String };
    Kind kind = Kind::Class;
    // A value type (a struct or a boxed enum): written inline where it is used, never shared.
    bool valueType = false;
    int classInfo = -1;         // Class: index in Graph::classes
    MemberType elementType;     // Array
    std::vector<Value> values;  // Class: one per member, in order; Array: the elements
    std::string text;           // String, UTF-8
};

struct Graph {
    std::vector<ClassInfo> classes;
    std::vector<Object> objects;
    std::vector<std::string> decimals;  // the text of every Decimal value
    int root = -1;

    const ClassInfo& ClassOf(const Object& o) const {
        return classes.at(static_cast<std::size_t>(o.classInfo));
    }
    // The member named `name` of a class object, or nullptr.
    const Value* Member(const Object& o, std::string_view name) const;
    // The object a value refers to, or nullptr for a null or primitive value.
    const Object* Target(const Value& v) const;

    int AddClassInfo(ClassInfo info);
    int AddObject(Object o);
    int AddString(std::string text);
};

struct ReadLimits {
    std::size_t maxRecords = 4096;
    std::size_t maxObjects = 4096;
    std::size_t maxStringBytes = 64 * 1024;
    std::size_t maxMembers = 256;
    std::size_t maxArrayLength = 4096;
    // Array elements and class members of the whole stream together.
    std::size_t maxValues = 64 * 1024;
    // Records nested inline inside one another.
    std::size_t maxDepth = 32;
};

// Reads one stream, from the header to the end record. Throws FormatError.
Graph Read(std::span<const std::uint8_t> bytes, const ReadLimits& limits = {});

// Writes the graph from its root as the .NET serializer would. Throws std::invalid_argument when
// the graph is inconsistent (a value that does not fit its declared type, a bad index, a cycle).
std::vector<std::uint8_t> Write(const Graph& graph);

const char* RecordTypeName(RecordType type);
// The record kinds that hold one object (a class instance, a string or an array) and may stand
// wherever a value of object type does.
bool HoldsObject(std::uint8_t kind);
// Bytes of a primitive that is written as a little-endian number of fixed width (1, 2, 4 or 8);
// 0 for the others (Boolean, Char, Decimal), which the reader and the writer handle one by one.
int FixedWidth(PrimitiveType type);

}  // namespace sg::nrbf
