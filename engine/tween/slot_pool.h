#pragma once
// The pool behind tweens and sequences: records handed out by slot index and recycled by
// generation, so a handle (index, generation) to a record that died reads as gone once the
// generation has moved on. Records live in fixed chunks that never move: a reference to one stays
// valid while the pool grows. A Record has `std::uint32_t generation`, `bool live` and `Reset()`
// (back to its defaults, keeping its generation and any reserved storage).
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace sg::tween_detail {

template <class Record>
class SlotPool {
public:
    // `noun` names the records in the growth warning ("tweens").
    explicit SlotPool(const char* noun) : noun(noun) {}

    // Records alive at once before the pool warns and grows (doubling); slots for them are made now.
    void SetCapacity(int records) {
        cap = std::max(1, records);
        Ensure(static_cast<std::uint32_t>(cap));
    }
    int capacity() const { return cap; }
    int live() const { return liveCount; }
    std::uint32_t slots() const { return slotCount; }

    Record& operator[](std::uint32_t i) const { return chunks[i >> kChunkBits][i & (kChunkSize - 1)]; }
    // The record of (i, g) while it is alive, else null.
    Record* Live(std::uint32_t i, std::uint32_t g) const {
        if (i >= slotCount) return nullptr;
        Record& r = (*this)[i];
        return r.live && r.generation == g ? &r : nullptr;
    }

    // A fresh live record's slot. Past the capacity the pool doubles with a warning in the log.
    std::uint32_t Acquire() {
        if (liveCount >= cap) {
            const int grown = cap * 2;
            Log::Warning("Tweens: more than " + std::to_string(cap) + " " + noun +
                         " at once; the capacity grows to " + std::to_string(grown) +
                         " (set the usual peak with SetCapacity)");
            cap = grown;
            Ensure(static_cast<std::uint32_t>(grown));
        }
        // A callback run between Retire and Free may start a record while a slot is still taken.
        if (freeSlots.empty()) Ensure(slotCount + kChunkSize);
        const std::uint32_t i = freeSlots.back();
        freeSlots.pop_back();
        Record& r = (*this)[i];
        r.Reset();
        r.live = true;
        ++liveCount;
        return i;
    }
    // Marks the record dead and moves its generation on; its slot stays taken until Free, so a
    // callback that runs in between cannot be handed the same slot.
    void Retire(std::uint32_t i) {
        Record& r = (*this)[i];
        r.live = false;
        r.generation = r.generation + 1 == 0 ? 1 : r.generation + 1;
        --liveCount;
    }
    void Free(std::uint32_t i) { freeSlots.push_back(i); }  // within the reserved size

private:
    static constexpr std::uint32_t kChunkBits = 6;
    static constexpr std::uint32_t kChunkSize = 1u << kChunkBits;

    void Ensure(std::uint32_t count) {
        if (slotCount >= count) return;
        const std::size_t want = (count + kChunkSize - 1) / kChunkSize;
        chunks.reserve(want);
        freeSlots.reserve(want * kChunkSize);
        while (chunks.size() < want) {
            chunks.push_back(std::make_unique<Record[]>(kChunkSize));
            const std::uint32_t base = slotCount;
            slotCount += kChunkSize;
            for (std::uint32_t k = kChunkSize; k-- > 0;) freeSlots.push_back(base + k);
        }
    }

    const char* noun;
    std::vector<std::unique_ptr<Record[]>> chunks;
    std::vector<std::uint32_t> freeSlots;  // grows with the pool only
    std::uint32_t slotCount = 0;
    int liveCount = 0;
    int cap = 0;
};

}  // namespace sg::tween_detail
