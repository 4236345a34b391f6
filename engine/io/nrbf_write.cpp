// Writing a graph as a stream: the header, each library and class written once, objects in the
// order a reader meets them, references by id.
#include <algorithm>
#include <cstring>
#include <deque>
#include <map>

#include "engine/core/bit_cast.h"
#include "engine/io/nrbf.h"

namespace sg::nrbf {

namespace {

// Turns a graph into bytes by walking it breadth first from the root. Run checks indexes and
// cycles, writes the header and then empties a queue of objects. WriteObject writes one record and
// hands object values to WriteValue, which writes strings and value types in place, but for other
// objects writes a reference and queues the target when it is first met. Objects, value types and
// libraries draw their ids from one counter, so the order of the calls decides the numbers.
// Objects the root does not reach are not written.
class Writer {
public:
    explicit Writer(const Graph& g) : g(g), ids(g.objects.size(), 0), classIds(g.classes.size(), 0) {}

    std::vector<std::uint8_t> Run() {
        // Must come before CheckAcyclic, which uses the root index without testing it.
        CheckIndex(g.root, "root");
        // Any object may be the root; a value type there is boxed and numbered 1 like any root.
        CheckAcyclic();
        out.reserve(2048);
        // Numbered before anything else, so the root gets 1, the root id that the header below
        // states.
        ids[static_cast<std::size_t>(g.root)] = next++;
        queue.push_back(g.root);
        Byte(static_cast<std::uint8_t>(RecordType::SerializedStreamHeader));
        // Root id 1, header id -1 and format version 1.0, the version the reader insists on.
        I32(1);
        I32(-1);
        I32(1);
        I32(0);
        // Queued objects already have their ids, so their records come out in the order in which
        // they were first referred to.
        while (!queue.empty()) {
            int o = queue.front();
            queue.pop_front();
            WriteObject(o, ids[static_cast<std::size_t>(o)]);
        }
        Byte(static_cast<std::uint8_t>(RecordType::MessageEnd));
        return std::move(out);
    }

private:
    // The test for negative values catches the -1 that an unset root or object index holds.
    void CheckIndex(int index, const char* what) const {
        if (index < 0 || static_cast<std::size_t>(index) >= g.objects.size()) {
            throw std::invalid_argument(std::string("nrbf: ") + what + " refers to no object");
        }
    }

    void CheckAcyclic() const {
        // Value types are copied inline, so only a cycle can make writing endless; the check is the
        // reader's, on the graph as given.
        std::vector<std::uint8_t> colour(g.objects.size(), 0);
        std::vector<std::pair<int, std::size_t>> stack{{g.root, 0}};
        colour[static_cast<std::size_t>(g.root)] = 1;
        while (!stack.empty()) {
            // Both names refer to the last stack entry, so the position is advanced before
            // push_back may move the entries. Colour 0 is unseen, 1 is on the current path, 2 is
            // finished.
            auto& [object, at] = stack.back();
            const auto& values = g.objects[static_cast<std::size_t>(object)].values;
            if (at == values.size()) {
                colour[static_cast<std::size_t>(object)] = 2;
                stack.pop_back();
                continue;
            }
            const Value& v = values[at++];
            if (v.kind != Value::Kind::Object) continue;
            // All object values reachable from the root pass through here, which is why WriteValue
            // can use their indexes untested.
            CheckIndex(v.object, "a value");
            auto t = static_cast<std::size_t>(v.object);
            if (colour[t] == 1) throw std::invalid_argument("nrbf: the object graph has a cycle");
            if (colour[t] == 0) {
                colour[t] = 1;
                stack.push_back({v.object, 0});
            }
        }
    }

    void Byte(std::uint8_t b) { out.push_back(b); }
    // Writes the low n bytes and drops the rest, so an Int32 of -1 gives FF FF FF FF whether or
    // not its bits are sign-extended to 64.
    void LittleEndian(std::uint64_t v, int n) {
        for (int i = 0; i < n; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void I32(std::int32_t v) { LittleEndian(static_cast<std::uint32_t>(v), 4); }
    void String(const std::string& s) {
        // Keeps the length within 31 bits, so it takes at most five length bytes, as many as the
        // reader accepts.
        if (s.size() > 0x7fffffff) throw std::invalid_argument("nrbf: string too long");
        auto n = static_cast<std::uint32_t>(s.size());
        // The loop body runs at least once, so an empty string still gets its length byte 0. For
        // 300 the low seven bits are 0x2C, written as AC because 2 remains, and then 02.
        do {
            std::uint8_t b = n & 0x7f;
            n >>= 7;
            Byte(n ? b | 0x80 : b);
        } while (n);
        out.insert(out.end(), s.begin(), s.end());
    }

    void Primitive(const Value& v, PrimitiveType type) {
        // Refuses nulls and objects too: a slot declared as primitive has no record kind that
        // could express them.
        if (!v.Is(type))
            throw std::invalid_argument("nrbf: a value does not have its declared primitive type");
        if (const int width = FixedWidth(type)) {
            LittleEndian(v.bits, width);
            return;
        }
        switch (type) {
            case PrimitiveType::Boolean:
                Byte(v.bits ? 1 : 0);
                break;
            case PrimitiveType::Decimal:
                // The bits are an index into the graph's texts here, so they are tested before
                // use.
                if (v.bits >= g.decimals.size())
                    throw std::invalid_argument("nrbf: a Decimal refers to no text");
                String(g.decimals[static_cast<std::size_t>(v.bits)]);
                break;
            case PrimitiveType::Char: {
                auto cp = static_cast<std::uint32_t>(v.bits);
                // Writes the code point as UTF-8, the reverse of the decoding in the reader; the
                // size of the number decides between one and four bytes.
                if (cp < 0x80) {
                    Byte(static_cast<std::uint8_t>(cp));
                } else if (cp < 0x800) {
                    // Two bytes carry eleven bits: 0xE9 gives C0 | 3 = C3 and 80 | 0x29 = A9.
                    Byte(static_cast<std::uint8_t>(0xc0 | (cp >> 6)));
                    Byte(static_cast<std::uint8_t>(0x80 | (cp & 0x3f)));
                } else if (cp < 0x10000) {
                    Byte(static_cast<std::uint8_t>(0xe0 | (cp >> 12)));
                    Byte(static_cast<std::uint8_t>(0x80 | ((cp >> 6) & 0x3f)));
                    Byte(static_cast<std::uint8_t>(0x80 | (cp & 0x3f)));
                } else {
                    Byte(static_cast<std::uint8_t>(0xf0 | (cp >> 18)));
                    Byte(static_cast<std::uint8_t>(0x80 | ((cp >> 12) & 0x3f)));
                    Byte(static_cast<std::uint8_t>(0x80 | ((cp >> 6) & 0x3f)));
                    Byte(static_cast<std::uint8_t>(0x80 | (cp & 0x3f)));
                }
                break;
            }
            default:  // the fixed-width kinds, above
                break;
        }
    }

    // Names a library before its first use, as the serializer does, taking the next object id.
    std::int32_t Library(const std::string& name) {
        // A known name just returns its id. A new one writes a record at once, so this may be
        // called between records but not in the middle of one.
        auto it = libraries.find(name);
        if (it != libraries.end()) return it->second;
        std::int32_t id = next++;
        libraries.emplace(name, id);
        Byte(static_cast<std::uint8_t>(RecordType::BinaryLibrary));
        I32(id);
        String(name);
        return id;
    }

    // Has to write exactly what the reader's TypeInfo takes for the same code. The library must
    // have been named by then, as at() throws for an unknown name.
    void TypeInfo(const MemberType& t) {
        switch (t.binary) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                Byte(static_cast<std::uint8_t>(t.primitive));
                break;
            case BinaryType::SystemClass:
                String(t.className);
                break;
            case BinaryType::Class:
                String(t.className);
                I32(libraries.at(t.library));
                break;
            default:
                break;
        }
    }

    // The id is passed in because a value type gets a fresh negative one at each place that holds
    // it, and ids does not record those.
    void WriteObject(int index, std::int32_t id) {
        const Object& o = g.objects[static_cast<std::size_t>(index)];
        switch (o.kind) {
            case Object::Kind::String:
                Byte(static_cast<std::uint8_t>(RecordType::BinaryObjectString));
                I32(id);
                String(o.text);
                return;
            case Object::Kind::Class: {
                if (o.classInfo < 0 || static_cast<std::size_t>(o.classInfo) >= g.classes.size()) {
                    throw std::invalid_argument("nrbf: an object refers to no class");
                }
                const ClassInfo& info = g.classes[static_cast<std::size_t>(o.classInfo)];
                // Names, types and values must agree in number, since the loops below index the
                // types by value position and the reader expects one value per member.
                if (info.memberNames.size() != info.memberTypes.size() ||
                    o.values.size() != info.memberTypes.size()) {
                    throw std::invalid_argument("nrbf: object of " + info.name +
                                                " has the wrong number of members");
                }
                std::int32_t& metadataId = classIds[static_cast<std::size_t>(o.classInfo)];
                // Later objects of a class only point back to the one that spelled it out. That id
                // may be negative, so the test is for 0 and not for the sign.
                if (metadataId != 0) {
                    Byte(static_cast<std::uint8_t>(RecordType::ClassWithId));
                    I32(id);
                    I32(metadataId);
                } else {
                    // Set before the values are written, so that a value type of the same class
                    // nested in this object already uses the short form.
                    metadataId = id;
                    std::int32_t libraryId = info.library.empty() ? 0 : Library(info.library);
                    // All libraries are named before the class record starts, because TypeInfo can
                    // only write their ids. The object has its id already, so a root with id 1
                    // gives its own library id 2.
                    for (const MemberType& t : info.memberTypes) {
                        if (t.binary == BinaryType::Class) Library(t.library);
                    }
                    Byte(static_cast<std::uint8_t>(info.library.empty()
                                                       ? RecordType::SystemClassWithMembersAndTypes
                                                       : RecordType::ClassWithMembersAndTypes));
                    I32(id);
                    String(info.name);
                    I32(static_cast<std::int32_t>(info.memberNames.size()));
                    for (const auto& name : info.memberNames) String(name);
                    for (const auto& t : info.memberTypes) Byte(static_cast<std::uint8_t>(t.binary));
                    // The extra data follows only after all the type codes, the order in which the
                    // reader takes them.
                    for (const auto& t : info.memberTypes) TypeInfo(t);
                    if (!info.library.empty()) I32(libraryId);
                }
                for (std::size_t i = 0; i < o.values.size(); ++i) {
                    // Copied: the class list does not change, but keep the reference simple.
                    const MemberType& t = g.classes[static_cast<std::size_t>(o.classInfo)].memberTypes[i];
                    // A declared primitive is written bare, since the class already states its
                    // type; everything else needs a record of its own.
                    if (t.binary == BinaryType::Primitive) {
                        Primitive(o.values[i], t.primitive);
                    } else {
                        WriteValue(o.values[i]);
                    }
                }
                return;
            }
            case Object::Kind::Array: {
                const MemberType& t = o.elementType;
                auto length = static_cast<std::int32_t>(o.values.size());
                if (t.binary == BinaryType::Primitive) {
                    Byte(static_cast<std::uint8_t>(RecordType::ArraySinglePrimitive));
                    I32(id);
                    I32(length);
                    Byte(static_cast<std::uint8_t>(t.primitive));
                    for (const Value& v : o.values) Primitive(v, t.primitive);
                    return;
                }
                // These two element types have record kinds that imply the type. The remaining
                // ones use BinaryArray, which spells it out.
                if (t.binary == BinaryType::Object || t.binary == BinaryType::String) {
                    Byte(static_cast<std::uint8_t>(t.binary == BinaryType::Object
                                                       ? RecordType::ArraySingleObject
                                                       : RecordType::ArraySingleString));
                    I32(id);
                    I32(length);
                } else {
                    // The library record has to stand before the array record, not inside it.
                    if (t.binary == BinaryType::Class) Library(t.library);
                    Byte(static_cast<std::uint8_t>(RecordType::BinaryArray));
                    I32(id);
                    Byte(0);  // a single-dimensional array
                    I32(1);
                    I32(length);
                    Byte(static_cast<std::uint8_t>(t.binary));
                    TypeInfo(t);
                }
                // Neighbouring nulls are joined into one record: X, null, null, null, Y becomes X,
                // a run of 3, Y. Class members are not joined, as runs are only valid in arrays.
                for (std::size_t i = 0; i < o.values.size();) {
                    std::size_t run = 0;
                    while (i + run < o.values.size() && o.values[i + run].kind == Value::Kind::Null) ++run;
                    if (run == 0) {
                        // The index moves on here, and adding the run of 0 below changes nothing.
                        WriteValue(o.values[i++]);
                    } else if (run == 1) {
                        Byte(static_cast<std::uint8_t>(RecordType::ObjectNull));
                    } else if (run < 256) {
                        // One byte holds runs of 2 to 255; from 256 the four-byte form is needed.
                        Byte(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256));
                        Byte(static_cast<std::uint8_t>(run));
                    } else {
                        Byte(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple));
                        I32(static_cast<std::int32_t>(run));
                    }
                    i += run;
                }
                return;
            }
        }
    }

    // A member or element whose declared type is not a primitive.
    void WriteValue(const Value& v) {
        switch (v.kind) {
            case Value::Kind::Null:
                Byte(static_cast<std::uint8_t>(RecordType::ObjectNull));
                return;
            case Value::Kind::Primitive:
                // The declared type does not say which primitive this is, so the type byte goes
                // with the value.
                Byte(static_cast<std::uint8_t>(RecordType::MemberPrimitiveTyped));
                Byte(static_cast<std::uint8_t>(v.primitive));
                Primitive(v, v.primitive);
                return;
            case Value::Kind::Object:
                break;
        }
        auto index = static_cast<std::size_t>(v.object);
        const Object& target = g.objects[index];
        // Written out in full at each use, so one held in two slots appears twice under two ids.
        // With the counter at 5 it gets -5 and the next id is 6.
        if (target.valueType) {
            WriteObject(v.object, -(next++));
            return;
        }
        // An id of 0 marks the first meeting. A string is then written in place and referred to
        // afterwards; a class or array gets a reference now and its record later, from the queue.
        if (ids[index] == 0) {
            ids[index] = next++;
            if (target.kind == Object::Kind::String) {
                WriteObject(v.object, ids[index]);
                return;
            }
            queue.push_back(v.object);
        }
        Byte(static_cast<std::uint8_t>(RecordType::MemberReference));
        I32(ids[index]);
    }

    const Graph& g;
    std::vector<std::uint8_t> out;
    // The id of each object by its index in the graph; 0 until it is first met.
    std::vector<std::int32_t> ids;
    // For each class, the id of the object that spelled it out; 0 while none has.
    std::vector<std::int32_t> classIds;
    std::map<std::string, std::int32_t> libraries;
    std::deque<int> queue;
    // The next unused id. Starting at 1 leaves 0 free to mean none, and the reader refuses 0 as an
    // object id.
    std::int32_t next = 1;
};

}  // namespace

// Class indexes, member counts and primitive types are checked only as each object is written, so
// an exception may come midway; the bytes so far are then discarded with the Writer.
std::vector<std::uint8_t> Write(const Graph& graph) {
    return Writer(graph).Run();
}

}  // namespace sg::nrbf
