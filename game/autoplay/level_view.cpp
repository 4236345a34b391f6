/*
 * Turns the live scene into the flat, two-dimensional picture the autoplay plans on: the spider's
 * position, the parts it can stand on, the flight paths, the web lines and the stuck flies. Find
 * comes first, since it looks up the level's objects and sets the layer mask that the collider
 * scans filter by. Observe then refreshes the spider's position, from which StuckFlies and
 * ZoneGoal measure, and CollectWalkables rebuilds the parts that ZoneGoal searches. TreeSignature
 * condenses the tree's colliders into one number, so that the jump planner can tell when its
 * remembered rays no longer hold.
 */
#include "game/autoplay/level_view.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/paths/path_follower.h"
#include "engine/paths/spline_path.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "foundation/elements/abstract_element.h"
#include "game/flow/game_manager.h"
#include "game/spider/pl_check_jump.h"
#include "game/spider/pl_control.h"
#include "game/spider/pl_main.h"
#include "game/spider/pl_man.h"
#include "game/spider/pl_move.h"
#include "game/spider/pl_victim_holder.h"
#include "game/spider/pldo_jump.h"
#include "game/spider/spider_web_manager.h"
#include "game/world/flying_object.h"
#include "game/world/flying_object_manager.h"
#include "game/world/tree_manager.h"
#include "game/world/tree_part.h"

namespace silkgrove {

using sg::Vector2;
using sg::Vector3;

namespace {
Vector2 Flat(Vector3 v) {
    return {v.x, v.y};
}
}  // namespace

LevelView::LevelView() {
    // Grow once, then reused.
    walkables.reserve(64);
    webLines.reserve(64);
    boxScratch.reserve(256);
    colliderScratch.reserve(512);
}

// Returns true when the references were looked up anew, false while the known game manager still
// lives in the same scene. With no game manager in the scene the early return cannot be taken, so
// each call searches again and returns true, with no paths collected and the layer mask left as it
// was.
bool LevelView::Find(sg::Engine& engine) {
    GameManager* gm = game.get();
    if (gm && gm->gameObject()->scene() == scene && !gm->gameObject()->IsDestroyPending()) return false;
    game = engine.FindObjectOfType<GameManager>();
    gm = game.get();
    scene = gm ? gm->gameObject()->scene() : nullptr;
    spider = engine.FindObjectOfType<PL_Main>();
    tree = engine.FindObjectOfType<TreeManager>();
    webs = engine.FindObjectOfType<SpiderWebManager>();
    flies = engine.FindObjectOfType<FlyingObjectManager>();
    walkables.clear();  // the last level's colliders are gone
    paths.clear();
    pathBoxes.clear();
    // A negative count means "not counted yet": the next Observe takes its count as the starting
    // point and does not report the level's initial parts as growth.
    grownParts = -1;
    trackSpread = flies ? flies->_maxStartPosDeviation : 0;
    if (gm) {
        treeMask = 1 << sg::PhysicsWorld::Of(engine).layers().NameToLayer("Tree");
        CollectPaths(engine);
    }
    return true;
}

// Reports changes by comparing with the state stored at the previous call, so each catch or jump
// shows in one call only; a second call in the same frame would find nothing new. Without a spider
// it returns early and leaves the stored state alone.
LevelView::Change LevelView::Observe() {
    Change change;
    PL_Main* pl = spider.get();
    if (!pl) return change;
    const sg::Transform* man = pl->pl_Man ? pl->pl_Man->transform() : pl->transform();
    body = Flat(man->position());
    const bool nowCarrying = pl->plVictimHolder && pl->plVictimHolder->IsCarringVictim();
    const bool nowJumping = pl->pl_DoJump && pl->pl_DoJump->IsJumping;
    change.caught = nowCarrying && !carrying;
    change.jumped = nowJumping && !jumping;
    carrying = nowCarrying;
    jumping = nowJumping;
    int grown = 0;
    if (TreeManager* t = tree.get())
        for (const auto& part : t->_treeParts)
            if (part && part->_treeMesh && part->_treeMesh->activeSelf()) ++grown;
    // Any difference in the count is reported, a drop as well as a rise.
    change.grew = grownParts >= 0 && grown != grownParts;
    grownParts = grown;
    return change;
}

// Aiming and walking both need the control component enabled, so switching that off stops both at
// once.
bool LevelView::CanAim() const {
    const PL_Main* pl = spider.get();
    return pl && pl->pl_CheckJump && pl->pl_CheckJump->isActiveAndEnabled() && pl->pl_Control &&
           pl->pl_Control->isActiveAndEnabled();
}

bool LevelView::CanWalk() const {
    const PL_Main* pl = spider.get();
    return pl && pl->pl_Move && pl->pl_Move->isActiveAndEnabled() && pl->pl_Control &&
           pl->pl_Control->isActiveAndEnabled();
}

bool LevelView::FlatAim() const {
    const PL_Main* pl = spider.get();
    return pl && pl->pl_CheckJump && pl->pl_CheckJump->IsTutorial();
}

// Appends to the paths and their boxes without clearing them, which Find does beforehand. The two
// lists are filled in step, because the planner looks up a path's box by the path's index.
void LevelView::CollectPaths(sg::Engine& engine) {
    std::vector<sg::SplinePath*> found;
    engine.FindObjectsOfType(found);
    for (sg::SplinePath* p : found) {
        if (!p->isActiveAndEnabled()) continue;
        std::vector<Vector2> line;
        constexpr int kSamples = 48;
        // Both ends are included: 49 points that make 48 straight pieces.
        for (int i = 0; i <= kSamples; ++i) line.push_back(Flat(p->Evaluate(double(i) / kSamples)));
        Vector2 lo = line.front(), hi = line.front();
        for (const Vector2& q : line) {
            lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
            hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
        }
        pathBoxes.emplace_back(lo, hi);
        paths.push_back(std::move(line));
    }
}

// Rebuilds the list from nothing, so pointers to a Walkable taken before this call must not be
// used after it.
void LevelView::CollectWalkables(sg::Engine& engine) {
    walkables.clear();
    std::vector<sg::BoxCollider*>& boxes = boxScratch;
    boxes.clear();
    engine.FindObjectsOfType(boxes);
    for (sg::BoxCollider* b : boxes) {
        const sg::GameObject* go = b->gameObject();
        if (b->isTrigger || !b->isActiveAndEnabled() || !((1 << go->layer) & treeMask)) continue;
        const sg::Transform* t = b->transform();
        const Vector3 s = t->lossyScale();
        const Vector3 c = t->TransformPoint(b->center);
        // Only what the aim can hit is a part to stand on and jump to: the walls in the spider's
        // plane (the rails along the parts) stay below the aiming plane.
        const float depth = std::fabs(t->TransformDirection(Vector3::right()).z * s.x * b->size.x) +
                            std::fabs(t->TransformDirection(Vector3::up()).z * s.y * b->size.y) +
                            std::fabs(t->TransformDirection(Vector3::forward()).z * s.z * b->size.z);
        // The depth is the box's full extent along z, so a box 2 deep is kept only if its centre
        // lies within 1 of the aiming plane.
        if (std::fabs(PL_CheckJump::kAimPlaneZ - c.z) > 0.5f * depth) continue;
        Vector2 ax = Flat(t->TransformDirection(Vector3::right()));
        Vector2 ay = Flat(t->TransformDirection(Vector3::up()));
        // The flattened axis gets shorter as the box tilts out of the plane, which shortens the
        // extent to what is seen face on: a side of 4 tilted by 60 degrees gives 4 * 0.5 * 0.5 =
        // 1.
        float lx = std::fabs(s.x * b->size.x) * 0.5f * ax.magnitude();
        float ly = std::fabs(s.y * b->size.y) * 0.5f * ay.magnitude();
        if (ax.magnitude() < 1e-3f) {  // the box's x axis points out of the plane: use z
            ax = Flat(t->TransformDirection(Vector3::forward()));
            lx = std::fabs(s.z * b->size.z) * 0.5f * ax.magnitude();
        }
        // The box's axes are at right angles, so x and y cannot both point out of the plane, and z
        // replaces at most one of them.
        if (ay.magnitude() < 1e-3f) {
            ay = Flat(t->TransformDirection(Vector3::forward()));
            ly = std::fabs(s.z * b->size.z) * 0.5f * ay.magnitude();
        }
        Walkable w;
        w.centre = Flat(c);
        w.collider = b;
        // The longer side becomes the direction to walk along; on a tie the x side is taken.
        const bool alongX = lx >= ly;
        w.axis = (alongX ? ax : ay).normalized();
        w.halfLength = alongX ? lx : ly;
        w.halfWidth = alongX ? ly : lx;
        walkables.push_back(w);
    }
    webLines.clear();
    if (SpiderWebManager* wm = webs.get())
        for (const auto& e : wm->WebList())
            if (Foundation::AbstractElement* el = e.get()) {
                const sg::Transform* t = el->transform();
                const Vector2 a = Flat(t->position());
                // A web runs from its transform's position along its forward axis, with the local
                // z scale as its length; the absolute value keeps a negative scale from reversing
                // it.
                const Vector2 b = a + Flat(t->forward()) * std::fabs(t->localScale().z);
                webLines.emplace_back(a, b);
            }
}

// The result depends on the order in which the colliders are found and on their addresses, so it
// is only good for comparing within one run.
std::uint64_t LevelView::TreeSignature(sg::Engine& engine) {
    // What the aims' rays can hit: the colliders on the tree's layers that take part in the
    // world, each with its shape and the local poses of its transform and every ancestor (what
    // the physics world places it by).
    // Mixed a 32-bit word at a time (every value mixed is made of whole words).
    std::uint64_t h = 0xcbf29ce484222325ULL;
    auto mix = [&h](const void* data, std::size_t bytes) {
        const auto* p = static_cast<const unsigned char*>(data);
        // Trailing bytes short of a whole word would be left out, so a lone bool or short must be
        // widened before it is mixed, as the convex flag is below.
        for (std::size_t i = 0; i + 4 <= bytes; i += 4) {
            std::uint32_t w;
            std::memcpy(&w, p + i, 4);
            h = (h ^ w) * 0x100000001b3ULL;
            // Multiplying carries changes only towards the higher bits; this shift brings them
            // back down to the low ones.
            h ^= h >> 29;
        }
    };
    auto mixFloats = [&mix](std::initializer_list<float> values) {
        for (float v : values) mix(&v, sizeof v);
    };
    std::vector<sg::Collider*>& all = colliderScratch;
    all.clear();
    engine.FindObjectsOfType(all);
    for (const sg::Collider* c : all) {
        if (c->isTrigger || !((1 << c->gameObject()->layer) & treeMask) || !c->isActiveAndEnabled()) continue;
        const std::uintptr_t id = reinterpret_cast<std::uintptr_t>(c);
        mix(&id, sizeof id);
        const sg::ColliderShape d = c->Shape();
        const int ints[3] = {static_cast<int>(d.kind), d.direction, d.convex ? 1 : 0};
        mix(ints, sizeof ints);
        mixFloats({d.center.x, d.center.y, d.center.z, d.size.x, d.size.y, d.size.z, d.radius, d.height});
        // The vertices and indices themselves are not read: a mesh edited in place shows up only
        // through its version.
        const std::uintptr_t mesh[3] = {reinterpret_cast<std::uintptr_t>(d.vertices),
                                        reinterpret_cast<std::uintptr_t>(d.indices), d.meshVersion};
        mix(mesh, sizeof mesh);
        for (const sg::Transform* t = c->transform(); t; t = t->parent()) {
            const Vector3 p = t->localPosition(), s = t->localScale();
            const sg::Quaternion q = t->localRotation();
            mixFloats({p.x, p.y, p.z, q.x, q.y, q.z, q.w, s.x, s.y, s.z});
        }
    }
    return h;
}

// Lists flies that are held by a web, not yet caught and no longer following their path, sorted by
// distance from the position Observe last stored.
void LevelView::StuckFlies(std::vector<Vector2>& out) const {
    out.clear();
    FlyingObjectManager* fm = flies.get();
    if (!fm) return;
    for (const auto& e : fm->SpawnedFlyingObjects()) {
        Foundation::AbstractElement* el = e.get();
        if (!el) continue;
        Fly* fly = el->gameObject()->GetComponent<Fly>();
        if (!fly || fly->IsCatched || fly->HoldingWebs.empty()) continue;
        if (fly->_splineFollower && fly->_splineFollower->follow) continue;
        const Vector2 at =
            Flat(fly->mesh11 ? fly->mesh11->transform()->position() : fly->transform()->position());
        // Nearest first; of equal distances, the one spawned first (in place: no allocation).
        const float d = Vector2::Distance(at, body);
        out.push_back(at);
        // Moves the new fly forward past those farther away: with distances 2 and 5 listed, one at
        // 3 swaps with the 5 and stops behind the 2. The strict comparison keeps equal ones in
        // spawn order.
        for (std::size_t i = out.size() - 1; i > 0 && Vector2::Distance(out[i - 1], body) > d; --i)
            std::swap(out[i - 1], out[i]);
    }
}

// Returns the part to walk to and writes the point on it to `goal`. When no active zone holds a
// walkable point it returns null and leaves `goal` untouched. The pointer leads into the walkables
// list, so it lasts until that is next rebuilt.
const Walkable* LevelView::ZoneGoal(Vector2& goal) const {
    const Walkable* area = nullptr;
    TreeManager* t = tree.get();
    if (!t) return area;
    float bestDistance = std::numeric_limits<float>::max();
    for (const auto& part : t->_treeParts) {
        if (!part || !part->_triggerCollider || !part->_triggerCollider->activeInHierarchy()) continue;
        sg::BoxCollider* zone = part->_triggerCollider->GetComponent<sg::BoxCollider>();
        if (!zone) continue;
        const sg::Transform* zt = zone->transform();
        const Vector2 zc = Flat(zt->TransformPoint(zone->center));
        // The zone's nearest walkable point.
        for (const Walkable& w : walkables) {
            for (int k = 0; k <= 16; ++k) {
                // Samples 17 points from end to end, 0.2 short of each: a half length of 2.2 gives
                // -2 to 2 in steps of 0.25. A part with a half length under 0.2 yields its centre
                // each time.
                const Vector2 p = w.End((float(k) / 8 - 1) * std::max(0.0f, w.halfLength - 0.2f));
                const Vector3 local = zt->InverseTransformPoint(Vector3(p.x, p.y, zt->position().z));
                const Vector3 d = local - zone->center;
                // Accepts only the inner 90 percent of the zone: with a size of 4, up to 1.8 from
                // the centre instead of 2. The test is made in the zone's own space, so its
                // rotation and scale are accounted for.
                if (std::fabs(d.x) > zone->size.x * 0.45f || std::fabs(d.y) > zone->size.y * 0.45f) continue;
                // The small second term mostly settles near ties: of two points 3 away from the
                // spider, one 1 from the zone's centre costs 3.01 and beats one 2 from it at 3.02.
                const float dist = Vector2::Distance(p, body) + 0.01f * Vector2::Distance(p, zc);
                if (dist < bestDistance) {
                    bestDistance = dist;
                    goal = p;
                    area = &w;
                }
            }
        }
    }
    return area;
}

// The text belongs to the game object's name, so it must not be kept beyond that object's life or
// a renaming.
const char* LevelView::PartName(const Walkable& w) {
    // The nearest ancestor with a TreePart, else the collider's parent.
    const sg::Transform* t = w.collider->transform();
    for (const sg::Transform* a = t; a; a = a->parent())
        if (a->gameObject()->GetComponent<TreePart>()) return a->gameObject()->name.c_str();
    return (t->parent() ? t->parent() : t)->gameObject()->name.c_str();
}

}  // namespace silkgrove
