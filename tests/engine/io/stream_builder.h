#pragma once
// Builds binary-format streams byte by byte, for inputs the writer would never make.
#include <cstdint>
#include <string>
#include <vector>

namespace sg::test {

struct StreamBuilder {
    std::vector<std::uint8_t> bytes;

    StreamBuilder& U8(std::uint8_t b) {
        bytes.push_back(b);
        return *this;
    }
    StreamBuilder& I32(std::int32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
        return *this;
    }
    StreamBuilder& Str(const std::string& s) {
        auto n = static_cast<std::uint32_t>(s.size());
        do {
            std::uint8_t b = n & 0x7f;
            n >>= 7;
            bytes.push_back(n ? b | 0x80 : b);
        } while (n);
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    StreamBuilder& Header(std::int32_t rootId = 1) { return U8(0).I32(rootId).I32(-1).I32(1).I32(0); }
    // A system class whose members are all declared as Object; the caller writes their values.
    StreamBuilder& ObjectClass(std::int32_t id, const std::string& name,
                               const std::vector<std::string>& members) {
        U8(4).I32(id).Str(name).I32(static_cast<std::int32_t>(members.size()));
        for (const auto& m : members) Str(m);
        for (std::size_t i = 0; i < members.size(); ++i) U8(2);
        return *this;
    }
    StreamBuilder& Ref(std::int32_t id) { return U8(9).I32(id); }
    StreamBuilder& Int(std::int32_t v) { return U8(8).U8(8).I32(v); }
    StreamBuilder& End() { return U8(11); }
};

}  // namespace sg::test
