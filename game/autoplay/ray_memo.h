#pragma once
// A table of ray results of a fixed size, keyed by four 32-bit words: the exact bits of four
// floats (where a ray starts and where it points), or four numbers that name the ray (a part and
// a fraction along it for its start and for its target). The autoplayer's aims are kept in it
// while the colliders they can hit stay as they were. When the table is three quarters full it
// forgets everything; it allocates only when made.
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/math.h"

namespace silkgrove {

class RayMemo {
public:
    struct Result {
        bool hit = false;
        sg::Vector2 point;
        float length = 0;
    };

    // `capacity`: a power of two.
    explicit RayMemo(std::size_t capacity = 4096) : slots(capacity) {}

    const Result* Find(float a, float b, float c, float d) const { return Find(MakeKey(a, b, c, d).bits); }
    void Put(float a, float b, float c, float d, const Result& result) {
        Put(MakeKey(a, b, c, d).bits, result);
    }

    const Result* Find(const std::uint32_t key[4]) const {
        for (std::size_t i = Hash(key) & Mask();; i = (i + 1) & Mask()) {
            const Slot& s = slots[i];
            if (!s.used) return nullptr;
            if (std::memcmp(s.key, key, sizeof s.key) == 0) return &s.result;
        }
    }
    void Put(const std::uint32_t key[4], const Result& result) {
        if ((count + 1) * 4 > slots.size() * 3) Clear();
        std::size_t i = Hash(key) & Mask();
        while (slots[i].used && std::memcmp(slots[i].key, key, sizeof slots[i].key) != 0)
            i = (i + 1) & Mask();
        Slot& s = slots[i];
        if (!s.used) ++count;
        s.used = true;
        std::memcpy(s.key, key, sizeof s.key);
        s.result = result;
    }
    void Clear() {
        if (count == 0) return;
        for (Slot& s : slots) s.used = false;
        count = 0;
    }
    std::size_t size() const { return count; }

private:
    struct Key {
        std::uint32_t bits[4];
    };
    struct Slot {
        bool used = false;
        std::uint32_t key[4] = {};
        Result result;
    };

    static Key MakeKey(float a, float b, float c, float d) {
        const float f[4] = {a, b, c, d};
        Key k;
        std::memcpy(k.bits, f, sizeof k.bits);
        return k;
    }
    static std::size_t Hash(const std::uint32_t key[4]) {
        std::uint64_t h = 0x9e3779b97f4a7c15ULL;
        for (int i = 0; i < 4; ++i) h = (h ^ key[i]) * 0xbf58476d1ce4e5b9ULL;
        return static_cast<std::size_t>(h ^ (h >> 31));
    }
    std::size_t Mask() const { return slots.size() - 1; }

    std::vector<Slot> slots;
    std::size_t count = 0;
};

}  // namespace silkgrove
