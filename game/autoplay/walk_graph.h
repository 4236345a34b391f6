#pragma once
// The parts of the tree the spider can stand on, and which of them it can walk between. Pure:
// it knows nothing of the engine but the collider each part came from (a name for reports).
#include <cstddef>
#include <vector>

#include "engine/core/math.h"

namespace sg {
class Collider;
}

namespace silkgrove {

// A box of the layer "Tree" flattened into the tree's plane: an axis with a half-length and a
// half-width across it, world units.
struct Walkable {
    sg::Vector2 centre;
    sg::Vector2 axis;  // unit, along the longer side
    float halfLength = 0;
    float halfWidth = 0;
    const sg::Collider* collider = nullptr;
    bool Contains(sg::Vector2 p, float margin = 0) const;
    // The point of the axis nearest to `p`, kept `inset` short of the ends.
    sg::Vector2 ClosestOnAxis(sg::Vector2 p, float inset = 0) const;
    sg::Vector2 End(float t) const { return centre + axis * t; }
};

// Either one's axis passes over the other (a part that meets another from its side).
bool Touching(const Walkable& a, const Walkable& b);

class WalkGraph {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    WalkGraph();
    // The parts of this look at the level; what was worked out for the last ones is dropped
    // unless they are the same.
    void Reset(const std::vector<Walkable>& parts);

    // The part `p` stands on (of those whose box holds it, the one whose axis is nearest).
    const Walkable* At(sg::Vector2 p) const;
    std::size_t Index(const Walkable& w) const { return static_cast<std::size_t>(&w - parts->data()); }
    bool Touches(std::size_t i, std::size_t j);
    bool Touches(const Walkable& a, const Walkable& b) { return Touches(Index(a), Index(b)); }
    // The parts the spider can walk to from `here` (itself first), nearest steps first; valid
    // until the next call, which also marks them for Reached.
    const std::vector<std::size_t>& From(std::size_t here);
    bool Reached(std::size_t i) const { return i < reached.size() && reached[i] != 0; }
    // The part after `start` on a shortest walk to `target`, or npos when none leads there.
    std::size_t FirstStep(std::size_t start, std::size_t target);

private:
    const std::vector<Walkable>* parts;
    std::vector<Walkable> known;  // the parts the meetings below were worked out for
    // Touching for every pair, worked out at the first question after a Reset.
    std::vector<char> touch;
    std::size_t touchSize = npos;
    std::vector<std::size_t> reach;
    std::vector<char> reached;
    std::vector<std::size_t> routeFrom;
};

}  // namespace silkgrove
