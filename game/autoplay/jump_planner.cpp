#include "game/autoplay/jump_planner.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"
#include "game/autoplay/plane_geometry.h"
#include "game/spider/pl_check_jump.h"

namespace silkgrove {

using sg::Vector2;
using sg::Vector3;

namespace {

// The aim's reach and plane, and the landing beyond the hit point (as the aiming casts them).
constexpr float kReach = PL_CheckJump::kMaxJumpLength;
constexpr float kAimZ = PL_CheckJump::kAimPlaneZ;
constexpr float kLandingOffset = PL_CheckJump::JumpForwardOffset;
// A fly's body: the band a web must span around a path even when the flies keep to it exactly.
constexpr float kMinBand = 0.3f;
// What a web scores for each path it spans the band of (four times that for a path no web
// guards yet), against a cost of 1 for each unit of walk to its start.
constexpr float kPathScore = 2.5f;
// A web guards a path when it spans this much of the band on its shorter side.
constexpr float kGuardShare = 0.6f;

using plane::BoxesMeet;
using plane::Crossing;
using plane::DistanceToSegment;

// The point `f` of the way along a part, kept `inset` short of its ends (f from -1 to 1).
Vector2 Along(const Walkable& w, float f, float inset) {
    return w.End(f * std::max(0.0f, w.halfLength - inset));
}

}  // namespace

void JumpPlanner::Cache::Clear() {
    aims.Clear();
    fromBody.Clear();
    probes.Clear();
    bounds.Clear();
    bodyBounds.Clear();
    guarded = ~0ULL;
    bodiesLater = false;
}

void JumpPlanner::BeginLook(sg::Engine& e, LevelView& v, WalkGraph& g) {
    engine = &e;
    view = &v;
    graph = &g;
    flat = v.FlatAim();
    cache.synced = false;
    keyedLeft = kKeyedAimsPerLook;
    boundsLeft = kBoundsPerLook;
    incomplete = false;
    if (const std::uint64_t signature = v.TreeSignature(e); signature != cache.signature) {
        cache.signature = signature;
        cache.Clear();
    }
}

float JumpPlanner::Band() const {
    return std::max(view->trackSpread, kMinBand);
}

bool JumpPlanner::GuardedPaths() {
    pathCovered.clear();
    bool all = !view->paths.empty();
    std::uint64_t mask = 0;
    for (int p = 0; p < static_cast<int>(view->paths.size()); ++p) {
        bool covered = false;
        for (const auto& [a, b] : view->webLines)
            covered = covered || WebCoverage(a, b, p) >= kGuardShare * kPathScore;
        pathCovered.push_back(covered);
        all = all && covered;
        if (covered && p < 64) mask |= 1ULL << p;
    }
    // The bounds of web aims hold while the same paths are guarded.
    if (mask != cache.guarded) {
        cache.bounds.Clear();
        cache.bodyBounds.Clear();
        cache.guarded = mask;
    }
    return all;
}

Vector2 JumpPlanner::AimDirection(Vector2 dir) const {
    return flat ? Vector2(dir.x, 0) : dir;
}

void JumpPlanner::KeepSync() {
    // A query reads every collider's pose from its transform, and what it read is what the next
    // physics step starts from: a look that casts no ray because it knows the answers still
    // syncs as its first ray would have, so that the game plays on exactly as with the rays.
    if (cache.synced) return;
    sg::PhysicsWorld::Of(*engine).SyncTransforms();
    cache.synced = true;
}

bool JumpPlanner::CastAim(Vector2 from, Vector2 n, RayMemo::Result& r) {
    sg::RaycastHit hit;
    r = {};
    if (sg::PhysicsWorld::Of(*engine).Raycast(Vector3(from.x, from.y, kAimZ), Vector3(n.x, n.y, 0), hit,
                                              kReach, view->treeMask, sg::QueryTriggerInteraction::Ignore))
        r = {true, Vector2(hit.point.x, hit.point.y) + n * kLandingOffset, hit.distance};
    cache.synced = true;
    return r.hit;
}

bool JumpPlanner::Aim(Vector2 from, Vector2 dir, Vector2& landing, float& length) {
    dir = AimDirection(dir);
    if (dir.sqrMagnitude() < 1e-8f) return false;
    RayMemo::Result r;
    if (const RayMemo::Result* known = cache.fromBody.Find(from.x, from.y, dir.x, dir.y)) {
        KeepSync();
        r = *known;
    } else {
        CastAim(from, dir.normalized(), r);
        cache.fromBody.Put(from.x, from.y, dir.x, dir.y, r);
    }
    landing = r.point;
    length = r.length;
    return r.hit;
}

bool JumpPlanner::AimKeyed(const std::uint32_t key[4], Vector2 from, Vector2 dir, Vector2& landing,
                           float& length) {
    dir = AimDirection(dir);
    if (dir.sqrMagnitude() < 1e-8f) return false;
    RayMemo::Result r;
    if (const RayMemo::Result* known = cache.aims.Find(key)) {
        KeepSync();
        r = *known;
    } else {
        if (keyedLeft <= 0) {
            incomplete = true;
            return false;
        }
        --keyedLeft;
        CastAim(from, dir.normalized(), r);
        cache.aims.Put(key, r);
    }
    landing = r.point;
    length = r.length;
    return r.hit;
}

bool JumpPlanner::OverTree(Vector2 p) {
    if (const RayMemo::Result* known = cache.probes.Find(p.x, p.y, 0, 0)) {
        KeepSync();
        return known->hit;
    }
    const bool over = sg::PhysicsWorld::Of(*engine).Raycast(
        Vector3(p.x, p.y, PL_CheckJump::kProbeStartZ), Vector3(0, 0, -1), PL_CheckJump::kProbeLength,
        view->treeMask, sg::QueryTriggerInteraction::Ignore);
    cache.synced = true;
    cache.probes.Put(p.x, p.y, 0, 0, {over, p, 0});
    return over;
}

JumpPlan JumpPlanner::JumpTo(const Walkable& area, Vector2 goal) {
    JumpPlan best;
    const Vector2 body = view->body;
    const Walkable* here = graph->At(body);
    if (!here) return best;
    constexpr int kFrom = 9, kTo = 9;
    // Keyed apart from the web aims' fractions (those count up from 0, these from kJumpKeys).
    constexpr std::uint32_t kJumpKeys = 16;
    const auto hi = static_cast<std::uint32_t>(graph->Index(*here));
    const auto ai = static_cast<std::uint32_t>(graph->Index(area));
    for (int i = 0; i <= kFrom; ++i) {
        const Vector2 from = i == 0 ? body : Along(*here, float(i) / kFrom * 2 - 1, 0.25f);
        const float walk = Vector2::Distance(body, from);
        for (int j = 0; j <= kTo; ++j) {
            const Vector2 target = Along(area, float(j) / kTo * 2 - 1, 0.25f);
            Vector2 landing;
            float length = 0;
            const std::uint32_t key[4] = {hi, kJumpKeys + static_cast<std::uint32_t>(i), ai,
                                          kJumpKeys + static_cast<std::uint32_t>(j)};
            if (i == 0 ? !Aim(from, target - from, landing, length)
                       : !AimKeyed(key, from, target - from, landing, length))
                continue;
            if (!area.Contains(landing, -0.05f)) continue;
            const float cost = walk / 2.5f + length / 5.0f + Vector2::Distance(landing, goal) / 2.5f;
            if (best.valid && !(cost < best.cost)) continue;
            if (OverTree(landing)) best = {true, from, target - from, landing, cost, here};
        }
    }
    return best;
}

JumpPlan JumpPlanner::JumpThrough(Vector2 point, bool far) {
    JumpPlan best;
    const Vector2 body = view->body;
    const Walkable* here = graph->At(body);
    if (!here) return best;
    // From where the spider stands or a part that touches its own (`far`: any part it can walk
    // to over touching parts): the cheapest jump that passes the point (of equal costs, the
    // first met below).
    flyAims.clear();
    int order = 0;
    for (std::size_t k : graph->From(graph->Index(*here))) {
        const Walkable& w = view->walkables[k];
        if (!far && &w != here && !graph->Touches(w, *here)) continue;
        constexpr int kFrom = 12;
        for (int i = 0; i <= kFrom; ++i, ++order) {
            if (i == 0 && &w != here) continue;
            const Vector2 from = i == 0 ? body : Along(w, float(i) / kFrom * 2 - 1, 0.25f);
            if ((point - from).magnitude() < 0.3f) continue;
            const float cost = Vector2::Distance(body, from) / 2.5f + Vector2::Distance(from, point) / 5.0f;
            flyAims.push_back({cost, order, from, &w});
        }
    }
    std::sort(flyAims.begin(), flyAims.end(), [](const FlyAim& x, const FlyAim& y) {
        return x.cost != y.cost ? x.cost < y.cost : x.order < y.order;
    });
    for (const FlyAim& aim : flyAims) {
        const Vector2 dir = point - aim.from;
        Vector2 landing;
        float length = 0;
        if (!Aim(aim.from, dir, landing, length)) continue;
        // The jump must pass the point on its way, not stop short of it.
        const Vector2 aimed = AimDirection(dir);
        if (DistanceToSegment(point, aim.from, landing) > 0.3f) continue;
        if (length < Vector2::Dot(dir, aimed.normalized()) + 0.1f) continue;
        if (OverTree(landing)) return {true, aim.from, dir, landing, aim.cost, aim.area};
    }
    return best;
}

bool JumpPlanner::NearPathBox(Vector2 a, Vector2 b, int path, float margin) const {
    const auto& [lo, hi] = view->pathBoxes[static_cast<std::size_t>(path)];
    return BoxesMeet(a, b, lo, hi, margin);
}

float JumpPlanner::WebCoverage(Vector2 a, Vector2 b, int path) const {
    float best = 0;
    // A segment that crosses the path meets its box (the margin covers rounding).
    if (!NearPathBox(a, b, path, 1e-3f)) return best;
    const float len = Vector2::Distance(a, b);
    const float band = Band();
    const auto& line = view->paths[static_cast<std::size_t>(path)];
    for (std::size_t i = 1; i < line.size(); ++i) {
        if (!BoxesMeet(a, b, line[i - 1], line[i], 1e-3f)) continue;
        const float t = Crossing(a, b, line[i - 1], line[i]);
        if (t < 0) continue;
        // A fly's track lies up to the band beside its path: count how much of that band the
        // web spans on the shorter side.
        const float margin = std::min(t * len, (1 - t) * len);
        best = std::max(best, std::min(margin, band) * (kPathScore / band));
    }
    return best;
}

float JumpPlanner::ScoreBound(Vector2 from, Vector2 dir) const {
    if (dir.sqrMagnitude() < 1e-8f) return std::numeric_limits<float>::max();
    const Vector2 n = dir.normalized();
    const Vector2 across(-n.y, n.x);
    // Every landing lies on a segment along `n` from `from`, no longer than the farthest jump,
    // and a web to it crosses only paths that come near that segment: a path piece counts when
    // its box meets the segment's and not both its ends lie beyond the same side of the segment
    // (with a margin for rounding). Each such path adds at most the score of its whole band, four
    // times over when no web guards it.
    constexpr float kNear = 0.05f;
    const float reach = kReach + kLandingOffset;
    const Vector2 to = from + n * reach;
    float bound = 0;
    for (std::size_t p = 0; p < view->paths.size(); ++p) {
        if (!NearPathBox(from, to, static_cast<int>(p), kNear)) continue;
        const auto& line = view->paths[p];
        for (std::size_t i = 1; i < line.size(); ++i) {
            if (!BoxesMeet(from, to, line[i - 1], line[i], kNear)) continue;
            const Vector2 d0 = line[i - 1] - from, d1 = line[i] - from;
            const float s0 = Vector2::Dot(d0, across), s1 = Vector2::Dot(d1, across);
            const float a0 = Vector2::Dot(d0, n), a1 = Vector2::Dot(d1, n);
            if ((s0 > kNear && s1 > kNear) || (s0 < -kNear && s1 < -kNear) || (a0 < -kNear && a1 < -kNear) ||
                (a0 > reach + kNear && a1 > reach + kNear))
                continue;
            bound += pathCovered[p] ? kPathScore : 4 * kPathScore;
            break;
        }
    }
    return bound;
}

JumpPlan JumpPlanner::WebJump(From where) {
    JumpPlan best;
    const Vector2 body = view->body;
    const Walkable* here = graph->At(body);
    if (!here || view->paths.empty()) return best;
    const std::vector<Walkable>& parts = view->walkables;
    if (where == From::Further) graph->From(graph->Index(*here));  // marks what it can walk to
    // Every aim, with what its web could score at most (the bound, less the walk to its start).
    webAims.clear();
    constexpr int kFrom = 8, kTo = 8;
    int order = 0;
    bool skippedBody = false;
    for (const Walkable& src : parts) {
        const std::size_t si = graph->Index(src);
        const bool touching = &src != here && graph->Touches(src, *here);
        const bool take = where == From::Here       ? &src == here
                          : where == From::Touching ? touching
                                                    : &src != here && !touching && graph->Reached(si);
        if (!take) continue;
        for (int i = 0; i <= kFrom; ++i) {
            if (i == 0 && &src != here) continue;
            // While the aims from the part's fractions are still being cast, over several looks,
            // those from where the spider stands (cast again at every step it takes) wait for
            // the look that weighs them all.
            if (i == 0 && cache.bodiesLater) {
                skippedBody = true;
                continue;
            }
            const Vector2 from = i == 0 ? body : Along(src, float(i) / kFrom * 2 - 1, 0.25f);
            const float walk = Vector2::Distance(body, from);
            for (const Walkable& w : parts) {
                if (&w == &src) continue;
                const auto wi = static_cast<std::uint32_t>(graph->Index(w));
                for (int j = 0; j <= kTo; ++j, ++order) {
                    const Vector2 dir = Along(w, float(j) / kTo * 2 - 1, 0.2f) - from;
                    WebAim aim{0,
                               order,
                               walk,
                               from,
                               dir,
                               &src,
                               {static_cast<std::uint32_t>(si), static_cast<std::uint32_t>(i), wi,
                                static_cast<std::uint32_t>(j)}};
                    // An aim from where the spider stands starts at a point of its own. Once an
                    // aim has been cast, its entry holds its exact score instead of the bound.
                    float bound = 0;
                    if (i == 0) {
                        if (const RayMemo::Result* known =
                                cache.bodyBounds.Find(from.x, from.y, dir.x, dir.y)) {
                            bound = known->length;
                        } else {
                            bound = ScoreBound(from, AimDirection(dir));
                            cache.bodyBounds.Put(from.x, from.y, dir.x, dir.y, {false, {}, bound});
                        }
                    } else if (const RayMemo::Result* known = cache.bounds.Find(aim.key)) {
                        bound = known->length;
                    } else if (boundsLeft > 0) {
                        --boundsLeft;
                        bound = ScoreBound(from, AimDirection(dir));
                        cache.bounds.Put(aim.key, {false, {}, bound});
                    } else {
                        // The rest of the bounds at the next look.
                        incomplete = true;
                        continue;
                    }
                    aim.bound = bound - walk;
                    if (aim.bound > 0) webAims.push_back(aim);
                }
            }
        }
    }
    if (incomplete) {
        cache.bodiesLater = cache.bodiesLater || where == From::Here;
        return {};
    }
    // The best web: the highest score, and of equal scores the aim first in the order above
    // (from where the spider stands first). The most promising aims are cast first; once the
    // best so far scores more than the rest could, the rest are not cast.
    // A heap: only the aims weighed before the search stops are put in order.
    const auto later = [](const WebAim& x, const WebAim& y) {
        return x.bound != y.bound ? x.bound < y.bound : x.order > y.order;
    };
    std::make_heap(webAims.begin(), webAims.end(), later);
    float bestScore = 0;
    int bestOrder = 0;
    while (!webAims.empty()) {
        std::pop_heap(webAims.begin(), webAims.end(), later);
        const WebAim aim = webAims.back();
        webAims.pop_back();
        if (best.valid && (aim.bound < bestScore || (aim.bound == bestScore && aim.order > bestOrder))) {
            if (aim.bound < bestScore) break;
            continue;
        }
        Vector2 landing;
        float length = 0;
        const bool body = aim.key[1] == 0;
        const bool hit = body ? Aim(aim.from, aim.dir, landing, length)
                              : AimKeyed(aim.key, aim.from, aim.dir, landing, length);
        if (!hit && !body && !cache.aims.Find(aim.key)) continue;  // not cast yet: out of this look's aims
        float score = 0;
        if (hit)
            for (int p = 0; p < static_cast<int>(view->paths.size()); ++p) {
                const float c = WebCoverage(aim.from, landing, p);
                // Paths no web guards yet count four times.
                score += pathCovered[static_cast<std::size_t>(p)] ? c : 4 * c;
            }
        // What the web scores is known from now on (a miss scores nothing): later looks weigh the
        // aim by it, and drop it when its walk costs more.
        if (body)
            cache.bodyBounds.Put(aim.from.x, aim.from.y, aim.dir.x, aim.dir.y, {true, {}, score});
        else
            cache.bounds.Put(aim.key, {true, {}, score});
        if (!hit) continue;
        score -= 1.0f * aim.walk;  // a jump from where the spider stands comes first
        const bool better =
            best.valid ? (score > bestScore || (score == bestScore && aim.order < bestOrder)) : score > 0;
        if (better && OverTree(landing)) {
            bestScore = score;
            bestOrder = aim.order;
            best = {true, aim.from, aim.dir, landing, -score, aim.area};
        }
    }
    if (incomplete) {
        cache.bodiesLater = cache.bodiesLater || where == From::Here;
        return {};
    }
    if (skippedBody) {
        // Every other aim is known now: the next look weighs them with those from the spider.
        cache.bodiesLater = false;
        incomplete = true;
        return {};
    }
    return best;
}

}  // namespace silkgrove
