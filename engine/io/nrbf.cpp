// The value model of the format: values, objects, the graph, and the record kinds' names.
#include "engine/io/nrbf.h"

#include "engine/core/bit_cast.h"

namespace sg::nrbf {

Value Value::Int32(std::int32_t v) {
    // The unsigned cast keeps the sign out of any higher bits: -1 is passed as 0xFFFFFFFF.
    return Raw(PrimitiveType::Int32, static_cast<std::uint32_t>(v));
}
Value Value::Int16(std::int16_t v) {
    // Cast at its own width for the same reason: -2 becomes 0xFFFE, not 0xFFFFFFFE.
    return Raw(PrimitiveType::Int16, static_cast<std::uint16_t>(v));
}
Value Value::Single(float v) {
    // Keeps the bit pattern instead of converting the number: 1.0f is passed as 0x3F800000, and
    // negative zero and NaN keep their bits.
    return Raw(PrimitiveType::Single, BitCast<std::uint32_t>(v));
}
Value Value::Boolean(bool v) {
    return Raw(PrimitiveType::Boolean, v ? 1 : 0);
}
// Undoes Single from the low 32 bits. The type is not checked, so an Int32 value would come back
// as whatever float its bits spell.
float Value::AsSingle() const {
    return BitCast<float>(static_cast<std::uint32_t>(bits));
}

const Value* Graph::Member(const Object& o, std::string_view name) const {
    if (o.kind != Object::Kind::Class) return nullptr;
    const ClassInfo& info = ClassOf(o);
    // Names and values are paired by position, and the search ends at the shorter list, so a name
    // without a value is not found. With duplicate names the first one wins.
    for (std::size_t i = 0; i < info.memberNames.size() && i < o.values.size(); ++i) {
        if (info.memberNames[i] == name) return &o.values[i];
    }
    return nullptr;
}

const Object* Graph::Target(const Value& v) const {
    // A value of another kind, or an index that is negative or past the end, gives null, so
    // callers must test the result before following it.
    if (v.kind != Value::Kind::Object || v.object < 0 ||
        static_cast<std::size_t>(v.object) >= objects.size()) {
        return nullptr;
    }
    return &objects[static_cast<std::size_t>(v.object)];
}

int Graph::AddClassInfo(ClassInfo info) {
    classes.push_back(std::move(info));
    // The index of the entry just added: 0 for the first, 1 for the second.
    return static_cast<int>(classes.size()) - 1;
}

int Graph::AddObject(Object o) {
    objects.push_back(std::move(o));
    return static_cast<int>(objects.size()) - 1;
}

// Adds a new object at each call; equal texts are not merged, so they get different indices.
int Graph::AddString(std::string text) {
    Object o;
    o.kind = Object::Kind::String;
    o.text = std::move(text);
    return AddObject(std::move(o));
}

const char* RecordTypeName(RecordType type) {
    // There is no default case, so a compiler that checks enum switches can point out a record
    // type without a name. A number that matches no enumerator falls through to the text at the
    // end.
    switch (type) {
        case RecordType::SerializedStreamHeader:
            return "SerializationHeader";
        case RecordType::ClassWithId:
            return "ClassWithId";
        case RecordType::SystemClassWithMembers:
            return "SystemClassWithMembers";
        case RecordType::ClassWithMembers:
            return "ClassWithMembers";
        case RecordType::SystemClassWithMembersAndTypes:
            return "SystemClassWithMembersAndTypes";
        case RecordType::ClassWithMembersAndTypes:
            return "ClassWithMembersAndTypes";
        case RecordType::BinaryObjectString:
            return "BinaryObjectString";
        case RecordType::BinaryArray:
            return "BinaryArray";
        case RecordType::MemberPrimitiveTyped:
            return "MemberPrimitiveTyped";
        case RecordType::MemberReference:
            return "MemberReference";
        case RecordType::ObjectNull:
            return "ObjectNull";
        case RecordType::MessageEnd:
            return "MessageEnd";
        case RecordType::BinaryLibrary:
            return "BinaryLibrary";
        case RecordType::ObjectNullMultiple256:
            return "ObjectNullMultiple256";
        case RecordType::ObjectNullMultiple:
            return "ObjectNullMultiple";
        case RecordType::ArraySinglePrimitive:
            return "ArraySinglePrimitive";
        case RecordType::ArraySingleObject:
            return "ArraySingleObject";
        case RecordType::ArraySingleString:
            return "ArraySingleString";
    }
    return "unknown record";
}

// Takes the raw byte, so an unknown number is simply false. References and nulls are false as
// well, and so are the two class records without type information, SystemClassWithMembers and
// ClassWithMembers.
bool HoldsObject(std::uint8_t kind) {
    switch (static_cast<RecordType>(kind)) {
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
        case RecordType::BinaryObjectString:
        case RecordType::BinaryArray:
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString:
            return true;
        default:
            return false;
    }
}

int FixedWidth(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Byte:
        case PrimitiveType::SByte:
            return 1;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
            return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            return 4;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
            return 8;
        default:
            // Zero means no width is given here, not an empty value. Boolean ends up here too, so
            // callers must handle 0 before they multiply or divide by the width.
            return 0;
    }
}

}  // namespace sg::nrbf
