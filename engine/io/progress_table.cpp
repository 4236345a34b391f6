/*
 * Converts a keyed progress table to and from the .NET binary serialization (NRBF) form of a
 * dictionary. Loading goes from Decode through nrbf::Read to FromGraph, which checks the object
 * graph and refills a table through Set. Encode writes the records straight to bytes, without a
 * graph, while ToGraph describes the same map as nrbf objects. The member order, the type names
 * and the rule that pairs are present only when hashSize is not 0 are therefore spelled out in
 * both writers, and must change together with FromGraph.
 */
#include "engine/io/progress_table.h"

#include <stdexcept>
#include <string_view>

#include "engine/core/bit_cast.h"
#include "engine/core/number_text.h"

namespace sg {

// Macros, not constants, because adjacent string literals join at compile time into the long
// generic type names below. FromGraph compares those names whole, so changing one character here
// makes files written before unreadable.
#define SG_FOUNDATION_ASSEMBLY "Assembly-Foundation, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"
#define SG_KEY_TYPE "Foundation.DataMainPeremen"
#define SG_ENTRY_TYPE "Foundation.DataMainManager+ST"
#define SG_TYPE_ARGS \
    "[[" SG_KEY_TYPE ", " SG_FOUNDATION_ASSEMBLY "],[" SG_ENTRY_TYPE ", " SG_FOUNDATION_ASSEMBLY "]]"

const char* const ProgressTable::kLibrary = SG_FOUNDATION_ASSEMBLY;
const char* const ProgressTable::kDictionaryType = "System.Collections.Generic.Dictionary`2" SG_TYPE_ARGS;
const char* const ProgressTable::kPairType = "System.Collections.Generic.KeyValuePair`2" SG_TYPE_ARGS;
const char* const ProgressTable::kComparerType =
    "System.Collections.Generic.EnumEqualityComparer`1[[" SG_KEY_TYPE ", " SG_FOUNDATION_ASSEMBLY "]]";
const char* const ProgressTable::kKeyType = SG_KEY_TYPE;
const char* const ProgressTable::kEntryType = SG_ENTRY_TYPE;

namespace {

using nrbf::FormatError;
using nrbf::MemberType;
using nrbf::PrimitiveType;

// The smallest bucket count of the map's prime table that holds `min`.
std::int32_t BucketPrime(std::int32_t min) {
    static constexpr std::int32_t kPrimes[] = {3,   7,   11,  17,  23,  29,  37,  47,  59,  71,  89,  107,
                                               131, 163, 197, 239, 293, 353, 431, 521, 631, 761, 919, 1103};
    for (std::int32_t p : kPrimes) {
        if (p >= min) return p;
    }
    // Past the table, odd numbers are tried by division. A prime that is one more than a multiple
    // of 101 is passed over as well. Comparing d with c / d avoids the overflow that d * d could
    // reach.
    for (std::int32_t c = min | 1; c < INT32_MAX; c += 2) {
        bool prime = (c - 1) % 101 != 0;
        for (std::int32_t d = 3; prime && d <= c / d; d += 2) prime = c % d != 0;
        if (prime) return c;
    }
    return min;
}

// Follows a value to the object it refers to and insists on a class object of exactly the given
// type. A null `v` and a value without a target end in the same error, so callers can use the
// result unchecked. `what` opens the message.
const nrbf::Object& ClassObject(const nrbf::Graph& g, const nrbf::Value* v, const char* type,
                                const char* what) {
    const nrbf::Object* o = v ? g.Target(*v) : nullptr;
    if (!o || o->kind != nrbf::Object::Kind::Class || g.ClassOf(*o).name != type) {
        throw FormatError(std::string(what) + " is not a " + type);
    }
    return *o;
}

// For members a valid file must have: a missing one throws here, where g.Member returns null.
const nrbf::Value& Member(const nrbf::Graph& g, const nrbf::Object& o, const char* name) {
    const nrbf::Value* v = g.Member(o, name);
    if (!v) throw FormatError(g.ClassOf(o).name + " has no member " + name);
    return *v;
}

}  // namespace

// Text is quoted and floats end in "f", so the integer 5, the float 5 and the string "5" stay
// distinct in the output. Quotes inside a string are not escaped.
std::string DescribeBoxedValue(const BoxedValue& v) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(std::int32_t i) const { return std::to_string(i); }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
        std::string operator()(float f) const { return NumberText(f) + "f"; }
    };
    return std::visit(Visitor{}, v);
}

// Counts the UTF-16 units the text would take: a four-byte sequence needs a surrogate pair and
// counts 2, a shorter one 1. So one ASCII letter, one two-byte letter and one four-byte emoji, 7
// bytes in all, give 4.
std::size_t Utf16Length(const std::string& utf8) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        auto b = static_cast<unsigned char>(utf8[i]);
        std::size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xe ? 3 : (b >> 3) == 0x1e ? 4 : 0;
        bool valid = n != 0 && i + n <= utf8.size();
        for (std::size_t k = 1; valid && k < n; ++k)
            valid = (static_cast<unsigned char>(utf8[i + k]) & 0xc0) == 0x80;
        // A bad lead byte, a cut-off sequence or a wrong continuation byte counts as one unit, and
        // the scan resumes at the very next byte. A lone E2 82 at the end thus counts 2.
        if (!valid) {
            ++units;
            ++i;
            continue;
        }
        units += n == 4 ? 2 : 1;
        i += n;
    }
    return units;
}

// A linear search in insertion order. The pointer leads into `entries`, so do not keep it across a
// Set or Erase.
const ProgressEntry* ProgressTable::Find(std::int32_t key) const {
    for (const auto& e : entries) {
        if (e.key == key) return &e;
    }
    return nullptr;
}

// An existing key is overwritten in place and keeps its position; a new one goes to the end.
// Either way `version` goes up by one. The entry limit is not checked here but in Encode.
void ProgressTable::Set(std::int32_t key, BoxedValue v, std::int16_t s) {
    for (auto& e : entries) {
        if (e.key == key) {
            e.v = std::move(v);
            e.s = s;
            ++version;
            return;
        }
    }
    // Mimics the bucket growth of the map in the file: the first entry makes it 3, and a full
    // table grows to the prime for twice its size, before the new entry is added. The fourth entry
    // gives BucketPrime(6) = 7, the eighth BucketPrime(14) = 17.
    if (hashSize == 0) hashSize = BucketPrime(0);
    if (static_cast<std::int32_t>(entries.size()) == hashSize) {
        hashSize = BucketPrime(2 * static_cast<std::int32_t>(entries.size()));
    }
    entries.push_back({key, std::move(v), s});
    ++version;
}

// An unknown key changes nothing, not even `version`. hashSize never shrinks, so a table emptied
// this way is still written with a pair array, of length 0.
void ProgressTable::Erase(std::int32_t key) {
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->key == key) {
            entries.erase(it);
            ++version;
            return;
        }
    }
}

nrbf::Graph ProgressTable::ToGraph() const {
    nrbf::Graph g;
    nrbf::ClassInfo dictionary{
        kDictionaryType,
        "",
        {"Version", "Comparer", "HashSize"},
        {MemberType::Primitive(PrimitiveType::Int32), MemberType::SystemClass(kComparerType),
         MemberType::Primitive(PrimitiveType::Int32)}};
    // A map that never held an entry has no KeyValuePairs member at all. This condition must match
    // the one that appends to rootValues below, or names and values differ in number.
    if (hashSize != 0) {
        dictionary.memberNames.push_back("KeyValuePairs");
        dictionary.memberTypes.push_back(MemberType::SystemClass(std::string(kPairType) + "[]"));
    }
    int dictionaryClass = g.AddClassInfo(std::move(dictionary));
    int comparerClass = g.AddClassInfo({kComparerType, "", {}, {}});
    int pairClass =
        g.AddClassInfo({kPairType,
                        "",
                        {"key", "value"},
                        {MemberType::Class(kKeyType, kLibrary), MemberType::Class(kEntryType, kLibrary)}});
    int keyClass =
        g.AddClassInfo({kKeyType, kLibrary, {"value__"}, {MemberType::Primitive(PrimitiveType::Int32)}});
    int entryClass = g.AddClassInfo({kEntryType,
                                     kLibrary,
                                     {"v", "s"},
                                     {MemberType::Object(), MemberType::Primitive(PrimitiveType::Int16)}});

    // The root goes in first and gets its values at the very end, when the indices of the comparer
    // and the pair array are known.
    nrbf::Object root;
    root.classInfo = dictionaryClass;
    g.root = g.AddObject(std::move(root));
    nrbf::Object comparer;
    comparer.classInfo = comparerClass;
    int comparerIndex = g.AddObject(std::move(comparer));

    std::vector<nrbf::Value> rootValues{nrbf::Value::Int32(version), nrbf::Value::Object(comparerIndex),
                                        nrbf::Value::Int32(hashSize)};
    if (hashSize != 0) {
        nrbf::Object array;
        array.kind = nrbf::Object::Kind::Array;
        array.elementType = MemberType::SystemClass(kPairType);
        int arrayIndex = g.AddObject(std::move(array));
        for (const ProgressEntry& e : entries) {
            nrbf::Object key;
            key.valueType = true;
            key.classInfo = keyClass;
            key.values = {nrbf::Value::Int32(e.key)};
            int keyIndex = g.AddObject(std::move(key));

            // An empty entry matches none of the branches and leaves `v` as default-built. Only
            // text becomes an object of its own; numbers and booleans sit in the value itself.
            nrbf::Value v;
            if (auto* i = std::get_if<std::int32_t>(&e.v))
                v = nrbf::Value::Int32(*i);
            else if (auto* b = std::get_if<bool>(&e.v))
                v = nrbf::Value::Boolean(*b);
            else if (auto* f = std::get_if<float>(&e.v))
                v = nrbf::Value::Single(*f);
            else if (auto* s = std::get_if<std::string>(&e.v))
                v = nrbf::Value::Object(g.AddString(*s));
            nrbf::Object entry;
            entry.valueType = true;
            entry.classInfo = entryClass;
            entry.values = {v, nrbf::Value::Int16(e.s)};
            int entryIndex = g.AddObject(std::move(entry));

            nrbf::Object pair;
            pair.valueType = true;
            pair.classInfo = pairClass;
            pair.values = {nrbf::Value::Object(keyIndex), nrbf::Value::Object(entryIndex)};
            int pairIndex = g.AddObject(std::move(pair));
            // The array is looked up by index each time because AddObject grows g.objects during
            // the loop, and a reference held across it might not survive.
            g.objects[static_cast<std::size_t>(arrayIndex)].values.push_back(nrbf::Value::Object(pairIndex));
        }
        rootValues.push_back(nrbf::Value::Object(arrayIndex));
    }
    g.objects[static_cast<std::size_t>(g.root)].values = std::move(rootValues);
    return g;
}

ProgressTable ProgressTable::FromGraph(const nrbf::Graph& g) {
    const nrbf::Object* root = g.root >= 0 ? &g.objects.at(static_cast<std::size_t>(g.root)) : nullptr;
    if (!root || root->kind != nrbf::Object::Kind::Class) throw FormatError("the root is not a class object");
    if (g.ClassOf(*root).name != kDictionaryType) {
        throw FormatError("the root is a " + g.ClassOf(*root).name + ", not the progress map");
    }
    const nrbf::Value& version = Member(g, *root, "Version");
    const nrbf::Value& hashSize = Member(g, *root, "HashSize");
    if (!version.Is(PrimitiveType::Int32)) throw FormatError("the map's Version is not a 32-bit integer");
    if (!hashSize.Is(PrimitiveType::Int32)) throw FormatError("the map's HashSize is not a 32-bit integer");
    // The comparer only has to be present; its value is not looked at.
    Member(g, *root, "Comparer");
    std::int32_t buckets = hashSize.AsInt32();
    // Bounds the count before BucketPrime searches from it. Zero is valid and means a map without
    // pairs, whose KeyValuePairs member is then not looked for.
    if (buckets < 0 || buckets > 1 << 20)
        throw FormatError("the map's HashSize " + std::to_string(buckets) + " is absurd");

    ProgressTable table;
    // A stored count that is not in the prime table is rounded up, 4 to 7 for example. Set then
    // grows it as usual: a stored 3 with five pairs ends at 7.
    if (buckets != 0) {
        // A map rebuilt from the stream starts with the stored bucket count and grows as it is filled.
        table.hashSize = BucketPrime(buckets);
        const nrbf::Value* pairsValue = g.Member(*root, "KeyValuePairs");
        const nrbf::Object* pairs = pairsValue ? g.Target(*pairsValue) : nullptr;
        if (!pairs || pairs->kind != nrbf::Object::Kind::Array)
            throw FormatError("the map has no KeyValuePairs array");
        // The same limit as in Encode, so a table that loads is not too long to be saved again.
        if (pairs->values.size() > kMaxEntries) {
            throw FormatError("the map holds " + std::to_string(pairs->values.size()) + " pairs, more than " +
                              std::to_string(kMaxEntries));
        }
        for (const nrbf::Value& pairValue : pairs->values) {
            const nrbf::Object& pair = ClassObject(g, &pairValue, kPairType, "a pair");
            const nrbf::Object& key = ClassObject(g, &Member(g, pair, "key"), kKeyType, "a pair's key");
            const nrbf::Object& entry =
                ClassObject(g, &Member(g, pair, "value"), kEntryType, "a pair's value");
            const nrbf::Value& number = Member(g, key, "value__");
            if (!number.Is(PrimitiveType::Int32)) throw FormatError("a key is not a 32-bit integer");
            const nrbf::Value& v = Member(g, entry, "v");
            const nrbf::Value& s = Member(g, entry, "s");
            if (!s.Is(PrimitiveType::Int16)) throw FormatError("an entry's code is not a 16-bit integer");

            ProgressEntry e{number.AsInt32(), std::monostate{}, s.AsInt16()};
            // Set would silently overwrite the earlier entry, so a repeated key has to be caught
            // before it.
            if (table.Find(e.key)) throw FormatError("key " + std::to_string(e.key) + " is in the map twice");
            if (v.Is(PrimitiveType::Int32))
                e.v = v.AsInt32();
            else if (v.Is(PrimitiveType::Single))
                e.v = v.AsSingle();
            else if (v.Is(PrimitiveType::Boolean))
                e.v = v.AsBoolean();
            else if (const nrbf::Object* o = g.Target(v); o && o->kind == nrbf::Object::Kind::String)
                e.v = o->text;
            // Any other value (another primitive type, an array or class object in the object
            // member) is a value of the wrong type: it reads as nothing, and the rest of the map
            // stands.
            std::int32_t version0 = table.version;
            // Set counts a change, but loading is none, so the count is put back; the stored
            // Version takes its place after the loop.
            table.Set(e.key, std::move(e.v), e.s);
            table.version = version0;
        }
    }
    table.version = version.AsInt32();
    return table;
}

namespace {

// Appends the basic pieces of the format to a growing byte buffer. It checks neither the order nor
// the completeness of records; that is up to Encode.
class Emitter {
public:
    std::vector<std::uint8_t> out;
    void U8(std::uint8_t b) { out.push_back(b); }
    // Least significant byte first on any machine. The shifts work on the unsigned value, so
    // negative ids come out in two's complement: -4 is FC FF FF FF.
    void I32(std::int32_t v) {
        auto u = static_cast<std::uint32_t>(v);
        std::uint8_t b[4] = {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
                             static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)};
        out.insert(out.end(), b, b + 4);
    }
    // The byte length goes first, seven bits at a time from the low end, with the high bit set
    // while more follow: 300 becomes AC 02. The loop tests at its end so that an empty string
    // still writes its single 0 byte.
    void Str(std::string_view s) {
        auto n = static_cast<std::uint32_t>(s.size());
        do {
            std::uint8_t b = n & 0x7f;
            n >>= 7;
            U8(n ? b | 0x80 : b);
        } while (n);
        out.insert(out.end(), s.begin(), s.end());
    }
    void Rec(nrbf::RecordType t) { U8(static_cast<std::uint8_t>(t)); }
    void Bin(nrbf::BinaryType t) { U8(static_cast<std::uint8_t>(t)); }
    void Prim(nrbf::PrimitiveType t) { U8(static_cast<std::uint8_t>(t)); }
};

}  // namespace

// Writes the records in one pass, so an id may be referred to before its object appears. A class
// is described in full at its first object, and later objects name that one's id and give only
// their values. Throws std::length_error when there are more than kMaxEntries entries.
std::vector<std::uint8_t> ProgressTable::Encode() const {
    using nrbf::BinaryType;
    using nrbf::RecordType;
    if (entries.size() > kMaxEntries) {
        throw std::length_error("progress table: " + std::to_string(entries.size()) +
                                " entries, a file holds at most " + std::to_string(kMaxEntries));
    }
    Emitter e;
    e.out.reserve(2048);
    e.Rec(RecordType::SerializedStreamHeader);
    // The first number is the root's id and must equal the id of the map's record below.
    e.I32(1);
    e.I32(-1);
    e.I32(1);
    e.I32(0);
    // The root map (id 1) and, by reference, its comparer (2) and its pair array (3).
    const bool hasPairs = hashSize != 0;
    const std::string pairArrayType = std::string(kPairType) + "[]";
    e.Rec(RecordType::SystemClassWithMembersAndTypes);
    e.I32(1);
    e.Str(kDictionaryType);
    e.I32(hasPairs ? 4 : 3);
    e.Str("Version");
    e.Str("Comparer");
    e.Str("HashSize");
    if (hasPairs) e.Str("KeyValuePairs");
    // The kinds of all members come first, then the details of those that need any, both in the
    // order of the names. The details here are Int32, the comparer's name, Int32 and the array's
    // name.
    e.Bin(BinaryType::Primitive);
    e.Bin(BinaryType::SystemClass);
    e.Bin(BinaryType::Primitive);
    if (hasPairs) e.Bin(BinaryType::SystemClass);
    e.Prim(PrimitiveType::Int32);
    e.Str(kComparerType);
    e.Prim(PrimitiveType::Int32);
    if (hasPairs) e.Str(pairArrayType);
    // The values follow in member order. The integers go without a record type because the class
    // description has already given theirs.
    e.I32(version);
    e.Rec(RecordType::MemberReference);
    e.I32(2);
    e.I32(hashSize);
    if (hasPairs) {
        e.Rec(RecordType::MemberReference);
        e.I32(3);
    }
    e.Rec(RecordType::SystemClassWithMembersAndTypes);
    e.I32(2);
    e.Str(kComparerType);
    e.I32(0);
    if (hasPairs) {
        e.Rec(RecordType::BinaryArray);
        e.I32(3);
        e.U8(0);
        e.I32(1);
        // A reader expects exactly this many elements next, so each pass of the loop must write
        // one complete pair.
        e.I32(static_cast<std::int32_t>(entries.size()));
        e.Bin(BinaryType::SystemClass);
        e.Str(kPairType);
        // Inline value types take negative ids from the same counter as everything else.
        std::int32_t next = 4;
        std::int32_t pairId = 0, keyId = 0, entryId = 0;
        // Must equal the id skipped by next++ after the first pair's; giving another object an id
        // before the loop would shift both.
        constexpr std::int32_t kLibraryId = 5;
        for (const ProgressEntry& p : entries) {
            std::int32_t id = next++;
            if (pairId == 0) {
                pairId = id;
                next++;  // the library
                // The library must be declared before the first record that names it. Only the key
                // and entry types belong to it, so an empty array needs no such record.
                e.Rec(RecordType::BinaryLibrary);
                e.I32(kLibraryId);
                e.Str(kLibrary);
                e.Rec(RecordType::SystemClassWithMembersAndTypes);
                e.I32(-id);
                e.Str(kPairType);
                e.I32(2);
                e.Str("key");
                e.Str("value");
                e.Bin(BinaryType::Class);
                e.Bin(BinaryType::Class);
                e.Str(kKeyType);
                e.I32(kLibraryId);
                e.Str(kEntryType);
                e.I32(kLibraryId);
            } else {
                // Short form: the object's own id, then the id of the first pair, whose
                // description it shares. Both are negative, so a second pair may carry -8 and -4.
                e.Rec(RecordType::ClassWithId);
                e.I32(-id);
                e.I32(-pairId);
            }
            id = next++;
            if (keyId == 0) {
                keyId = id;
                e.Rec(RecordType::ClassWithMembersAndTypes);
                e.I32(-id);
                e.Str(kKeyType);
                e.I32(1);
                e.Str("value__");
                e.Bin(BinaryType::Primitive);
                e.Prim(PrimitiveType::Int32);
                e.I32(kLibraryId);
            } else {
                e.Rec(RecordType::ClassWithId);
                e.I32(-id);
                e.I32(-keyId);
            }
            e.I32(p.key);
            id = next++;
            if (entryId == 0) {
                entryId = id;
                e.Rec(RecordType::ClassWithMembersAndTypes);
                e.I32(-id);
                e.Str(kEntryType);
                e.I32(2);
                e.Str("v");
                e.Str("s");
                // A member of kind Object has no further detail, so only the Int16 of "s" follows.
                e.Bin(BinaryType::Object);
                e.Bin(BinaryType::Primitive);
                e.Prim(PrimitiveType::Int16);
                e.I32(kLibraryId);
            } else {
                e.Rec(RecordType::ClassWithId);
                e.I32(-id);
                e.I32(-entryId);
            }
            // The member is declared as a plain object, so unlike the key each value has to state
            // its own type in front.
            if (auto* i = std::get_if<std::int32_t>(&p.v)) {
                e.Rec(RecordType::MemberPrimitiveTyped);
                e.Prim(PrimitiveType::Int32);
                e.I32(*i);
            } else if (auto* f = std::get_if<float>(&p.v)) {
                e.Rec(RecordType::MemberPrimitiveTyped);
                e.Prim(PrimitiveType::Single);
                // The float's bits are written unchanged, so 1.0f becomes 00 00 80 3F.
                e.I32(BitCast<std::int32_t>(*f));
            } else if (auto* b = std::get_if<bool>(&p.v)) {
                e.Rec(RecordType::MemberPrimitiveTyped);
                e.Prim(PrimitiveType::Boolean);
                e.U8(*b ? 1 : 0);
            } else if (auto* s = std::get_if<std::string>(&p.v)) {
                // A string is an object with a positive id from the shared counter. Equal strings
                // are written out each time, not as references.
                e.Rec(RecordType::BinaryObjectString);
                e.I32(next++);
                e.Str(*s);
            } else {
                e.Rec(RecordType::ObjectNull);
            }
            // Low byte first; going through the unsigned type keeps the bits of a negative code,
            // so -2 becomes FE FF.
            e.U8(static_cast<std::uint8_t>(static_cast<std::uint16_t>(p.s)));
            e.U8(static_cast<std::uint8_t>(static_cast<std::uint16_t>(p.s) >> 8));
        }
    }
    e.Rec(RecordType::MessageEnd);
    // A member of a local object is not moved on return by itself; without std::move the buffer
    // would be copied.
    return std::move(e.out);
}

// The reader gets its limits before FromGraph checks anything, so they must leave room for what
// Encode writes. An entry costs four records (pair, key, entry and value), and the first one also
// brings the library. Raising kMaxEntries or adding members means looking at these numbers too.
ProgressTable ProgressTable::Decode(std::span<const std::uint8_t> bytes) {
    nrbf::ReadLimits limits;
    limits.maxRecords = 256;
    limits.maxObjects = 128;
    limits.maxArrayLength = 64;
    limits.maxMembers = 16;
    limits.maxValues = 1024;
    limits.maxStringBytes = 16 * 1024;
    limits.maxDepth = 8;
    return FromGraph(nrbf::Read(bytes, limits));
}

}  // namespace sg
