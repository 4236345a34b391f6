/*
 * Answers which tree part holds a point and how to walk between parts, from geometry alone. Reset
 * points the graph at the caller's list; the table of touching pairs is built lazily by Touches
 * and shared by the two breadth-first searches, From and FirstStep. Both searches also share one
 * queue, so the later call overwrites the earlier one's result.
 */
#include "game/autoplay/walk_graph.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace silkgrove {

namespace {
// Gives a graph that has had no Reset a valid, empty list to point at.
const std::vector<Walkable> kNoParts;

float Cross(sg::Vector2 a, sg::Vector2 b) {
    return a.x * b.y - a.y * b.x;
}
}  // namespace

bool Walkable::Contains(sg::Vector2 p, float margin) const {
    const sg::Vector2 d = p - centre;
    const float along = sg::Vector2::Dot(d, axis);
    // The axis is unit length, so the cross product is the distance across it; a negative margin
    // widens the box.
    const float across = Cross(axis, d);
    return std::fabs(along) <= halfLength - margin && std::fabs(across) <= halfWidth - margin;
}

sg::Vector2 Walkable::ClosestOnAxis(sg::Vector2 p, float inset) const {
    // An inset longer than the half-length leaves only the centre, and keeps the clamp's bounds in
    // order.
    const float limit = std::max(0.0f, halfLength - inset);
    const float t = std::clamp(sg::Vector2::Dot(p - centre, axis), -limit, limit);
    return centre + axis * t;
}

bool Touching(const Walkable& a, const Walkable& b) {
    constexpr int kSamples = 64;
    for (int k = 0; k <= kSamples; ++k) {
        // Runs from -1 to 1 in steps of 1/32: with a half-length of 3.2 the samples lie 0.1 apart.
        const float t = float(k) / (kSamples / 2) - 1;
        if (b.Contains(a.End(t * a.halfLength), 0.05f) || a.Contains(b.End(t * b.halfLength), 0.05f))
            return true;
    }
    return false;
}

WalkGraph::WalkGraph() : parts(&kNoParts) {
    // Grow once, then reused.
    touch.reserve(64 * 64);
    known.reserve(64);
    reach.reserve(64);
    reached.reserve(64);
    routeFrom.reserve(64);
}

namespace {
bool Same(const Walkable& a, const Walkable& b) {
    return a.centre == b.centre && a.axis == b.axis && a.halfLength == b.halfLength &&
           a.halfWidth == b.halfWidth;
}
}  // namespace

void WalkGraph::Reset(const std::vector<Walkable>& p) {
    // Only the pointer is kept, so the caller's vector must outlive its use here; it is renewed
    // even when the table stays.
    parts = &p;
    // The meetings worked out stay while the parts are the same.
    if (p.size() == known.size() && std::equal(p.begin(), p.end(), known.begin(), Same)) return;
    known.assign(p.begin(), p.end());
    touchSize = npos;
}

const Walkable* WalkGraph::At(sg::Vector2 p) const {
    const Walkable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const Walkable& w : *parts) {
        if (!w.Contains(p, -0.05f)) continue;
        const float score = sg::Vector2::Distance(p, w.ClosestOnAxis(p));
        if (score < bestScore) {
            bestScore = score;
            best = &w;
        }
    }
    return best;
}

bool WalkGraph::Touches(std::size_t i, std::size_t j) {
    const std::size_t n = parts->size();
    if (touchSize != n) {
        // The diagonal stays 0: a part does not touch itself.
        touch.assign(n * n, 0);
        for (std::size_t a = 0; a < n; ++a)
            for (std::size_t b = a + 1; b < n; ++b)
                touch[a * n + b] = touch[b * n + a] = Touching((*parts)[a], (*parts)[b]) ? 1 : 0;
        touchSize = n;
    }
    return i < n && j < n && touch[i * n + j] != 0;
}

const std::vector<std::size_t>& WalkGraph::From(std::size_t here) {
    const std::size_t n = parts->size();
    reach.clear();
    reached.assign(n, 0);
    if (here >= n) return reach;
    reach.push_back(here);
    reached[here] = 1;
    // The list grows while it is read, hence indices and not iterators.
    for (std::size_t qi = 0; qi < reach.size(); ++qi)
        for (std::size_t j = 0; j < n; ++j)
            if (!reached[j] && Touches(reach[qi], j)) {
                reached[j] = 1;
                reach.push_back(j);
            }
    return reach;
}

std::size_t WalkGraph::FirstStep(std::size_t start, std::size_t target) {
    const std::size_t n = parts->size();
    if (start >= n || target >= n || start == target) return npos;
    // The value n, no valid index, marks a part not yet visited.
    routeFrom.assign(n, n);
    routeFrom[start] = start;
    // A breadth-first walk over touching parts (the queue is `reach`, reused).
    reach.clear();
    reach.push_back(start);
    for (std::size_t qi = 0; qi < reach.size(); ++qi) {
        const std::size_t i = reach[qi];
        for (std::size_t j = 0; j < n; ++j)
            if (routeFrom[j] == n && Touches(i, j)) {
                routeFrom[j] = i;
                reach.push_back(j);
            }
    }
    reached.assign(n, 0);  // `reach` no longer lists what From found
    if (routeFrom[target] == n) return npos;
    // Walks back from the target: for the route 0, 2, 5 the step goes from 5 to 2 and stops, since
    // 2 was entered from 0.
    std::size_t step = target;
    while (routeFrom[step] != start) step = routeFrom[step];
    return step;
}

}  // namespace silkgrove
