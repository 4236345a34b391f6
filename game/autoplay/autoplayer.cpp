#include "game/autoplay/autoplayer.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "foundation/data/data_main_manager.h"
#include "foundation/elements/abstract_element.h"
#include "foundation/scenes/scene_load_button.h"
#include "foundation/scenes/scene_load_button_int.h"
#include "game/flow/game_manager.h"
#include "game/flow/lost_level_button.h"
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
#ifdef SG_AUTOPLAY_TUTORIALS
#include "game/tutorial/tutorial_manager.h"
#endif

namespace silkgrove {

namespace {

using sg::Vector2;
using sg::Vector3;

Vector2 Flat(Vector3 v) {
    return {v.x, v.y};
}

float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

// Where segments ab and cd cross: the fraction along ab, or a negative number.
float Crossing(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
    const Vector2 r = b - a, s = d - c;
    const float den = Cross(r, s);
    if (std::fabs(den) < 1e-6f) return -1;
    const float t = Cross(c - a, s) / den;
    const float u = Cross(c - a, r) / den;
    if (t < 0 || t > 1 || u < 0 || u > 1) return -1;
    return t;
}

Vector2 Rotated(Vector2 v, float degrees) {
    const float a = degrees * 3.14159265f / 180.0f;
    const float c = std::cos(a), s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

float DistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a;
    const float len2 = ab.sqrMagnitude();
    const float t = len2 > 0 ? std::clamp(Vector2::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return Vector2::Distance(p, a + ab * t);
}

// Swipe and joystick constants of the touch and swipe services (fractions of the screen).
constexpr float kJoystickWidthCoefficient = 0.3f;
constexpr float kSwipeHeightCoefficient = 0.15f;
constexpr float kSwipeWindow = 0.75f;
// How far the finger deflects the joystick while walking (a fraction of its radius): well inside
// the rim, where the steering would ask for a jump.
constexpr float kWalkDeflection = 0.6f;
// The aim's reach and plane, and the probe of the on-tree test (as the aiming casts them).
constexpr float kReach = PL_CheckJump::kMaxJumpLength;
constexpr float kAimZ = PL_CheckJump::kAimPlaneZ;
constexpr float kLandingOffset = PL_CheckJump::JumpForwardOffset;
// How close a walk must come to its goal, world units.
constexpr float kArrive = 0.3f;
// Seconds of game time a spider stands off the tree, its walks back making no headway, before
// the player retries the level.
constexpr double kTrappedRetry = 10.0;
// Seconds of game time the player looks for a web to lay from the parts it can walk to before
// it goes over to another part.
constexpr double kLookAround = 5.0;
// Seconds of game time between two looks at the level while playing.
constexpr double kThinkInterval = 0.1;
// Half of the spread of a fly's track around its path (the spawner's default).
constexpr float kTrackSpread = 2.5f;

// Opens a batch of physics queries for its lifetime.
class QueryBatch {
public:
    explicit QueryBatch(sg::PhysicsWorld& world) : world(world) { world.BeginQueryBatch(); }
    ~QueryBatch() { world.EndQueryBatch(); }
    QueryBatch(const QueryBatch&) = delete;
    QueryBatch& operator=(const QueryBatch&) = delete;

private:
    sg::PhysicsWorld& world;
};

// The name of the tree part a walkable belongs to (the nearest ancestor with a TreePart, else
// its collider's parent), for the trace and the reports.
const char* PartName(const Autoplayer::Walkable& w) {
    const sg::Transform* t = w.collider->transform();
    for (const sg::Transform* a = t; a; a = a->parent())
        if (a->gameObject()->GetComponent<TreePart>()) return a->gameObject()->name.c_str();
    return (t->parent() ? t->parent() : t)->gameObject()->name.c_str();
}

}  // namespace

bool Autoplayer::Walkable::Contains(Vector2 p, float margin) const {
    const Vector2 d = p - centre;
    const float along = Vector2::Dot(d, axis);
    const float across = Cross(axis, d);
    return std::fabs(along) <= halfLength - margin && std::fabs(across) <= halfWidth - margin;
}

Vector2 Autoplayer::Walkable::ClosestOnAxis(Vector2 p, float inset) const {
    const float limit = std::max(0.0f, halfLength - inset);
    const float t = std::clamp(Vector2::Dot(p - centre, axis), -limit, limit);
    return centre + axis * t;
}

Autoplayer::Autoplayer() : trace(std::getenv("SG_AUTOPLAY_TRACE") != nullptr) {
    // Grow once, then reused.
    finger.held.reserve(1024);
    finger.heldTime.reserve(1024);
    queue.reserve(64);
    walkables.reserve(64);
    boxScratch.reserve(256);
    buttonScratch.reserve(64);
    restartScratch.reserve(8);
    routeFrom.reserve(64);
    routeQueue.reserve(64);
    webLines.reserve(64);
    pathCovered.reserve(16);
    webAims.reserve(4096);
    flyAims.reserve(256);
    reach.reserve(64);
    reached.reserve(64);
    touch.reserve(64 * 64);
    colliderScratch.reserve(512);
}

float Autoplayer::JoystickRadius(const sg::Engine& engine) {
    return kJoystickWidthCoefficient * static_cast<float>(engine.screenWidth);
}

float Autoplayer::SwipeWindowPixels(const sg::Engine& engine) {
    return kSwipeHeightCoefficient * static_cast<float>(engine.screenHeight);
}

std::string Autoplayer::SummaryLine(const AutoplayLevelRecord& r) {
    char line[160];
    std::snprintf(line, sizeof line, "level %d  %-4s  %7.2f s  flies %d  webs %d  restarts %d", r.level,
                  r.won ? "won" : (r.lost ? "lost" : "open"), r.seconds, r.fliesCaught, r.websLaid,
                  r.restarts);
    return line;
}

void Autoplayer::Event(const std::string& line) {
    if (eventSink) eventSink(line);
}

// ---------------------------------------------------------------------------------------------
// The pointer

void Autoplayer::Queue(bool down, Vector2 p) {
    queue.emplace_back(down, p);
}

void Autoplayer::Tap(Vector2 pixel) {
    Queue(true, pixel);
    Queue(false, pixel);
}

Vector2 Autoplayer::SafePoint(const sg::Engine& engine) const {
    // The lower middle of the screen: away from the HUD at the top and with room for the
    // joystick's swing on every side.
    return {0.5f * static_cast<float>(engine.screenWidth), 0.3f * static_cast<float>(engine.screenHeight)};
}

bool Autoplayer::ReleaseIsQuiet(const sg::Engine& engine, Vector2 p) const {
    if (finger.held.empty()) return true;
    Vector2 reference = finger.held[0];
    float time = engine.time().unscaledDeltaTime * engine.timeScale();
    for (std::size_t i = finger.held.size(); i-- > 0;) {
        time += finger.heldTime[i];
        if (time >= kSwipeWindow) {
            reference = finger.held[i];
            break;
        }
    }
    const float k = time <= 0 ? 0.0f : (time >= kSwipeWindow ? 1.0f : time / kSwipeWindow);
    // A quarter of the distance the swipe service asks for: a lift that is surely no swipe.
    return Vector2::Distance(reference, p) < 0.25f * k * SwipeWindowPixels(engine);
}

bool Autoplayer::Reacted(const sg::Engine& engine) {
    if (skill.Perfect()) return true;
    const double now = engine.time().unscaledTime;
    if (reactAt < 0) reactAt = now + dice.Between(skill.reactionMin, skill.reactionMax);
    if (now < reactAt) return false;
    reactAt = -1;
    return true;
}

bool Autoplayer::WalksOnLate(const sg::Engine& engine) {
    if (skill.Perfect() || !finger.down) return false;
    const double now = engine.time().unscaledTime;
    if (lateUntil < 0)
        lateUntil =
            dice.Chance(skill.lateSwipeChance) ? now + dice.Between(0.1f, skill.lateSwipeSeconds) : now;
    if (now < lateUntil) return true;
    lateUntil = -1;
    return false;
}

void Autoplayer::Flick(sg::Engine& engine, Vector2 dir) {
    if (!Reacted(engine)) return;
    // Down, two frames of fast motion, up: the swipe service measures 0.05 s and asks for a few
    // pixels; the joystick barely moves (a fifth of its radius) and stops again when the jump
    // starts.
    const Vector2 from = SafePoint(engine);
    if (!skill.Perfect()) {
        dir = dice.Turn(dir, skill.aimError);
        if (dice.Chance(skill.missedSwipeChance)) {
            // Too slow: a few pixels over a tenth of a second, no swipe at all.
            const Vector2 d = dir.normalized() * 2.0f;
            Queue(true, from);
            for (int i = 1; i <= 6; ++i) Queue(true, from + d * (float(i) / 6));
            Queue(false, from + d);
            mode = Mode::Gesture;
            return;
        }
    }
    const Vector2 d = dir.normalized() * (0.2f * JoystickRadius(engine));
    Queue(true, from);
    Queue(true, from + d * 0.5f);
    Queue(true, from + d);
    Queue(false, from + d);
    mode = Mode::Gesture;
}

void Autoplayer::WalkToward(sg::Engine& engine, Vector2 goal) {
    if (!finger.down) {
        if (!Reacted(engine)) return;
        if (!skill.Perfect()) walkDrift = dice.Between(-skill.drift, skill.drift);
    }
    const Vector2 toGoal = goal - body;
    const Vector2 dir = skill.Perfect() ? toGoal.normalized() : Rotated(toGoal.normalized(), walkDrift);
    const float radius = JoystickRadius(engine);
    if (!finger.down) {
        const Vector2 c = SafePoint(engine);
        Queue(true, c);
        Queue(true, c + dir * (0.5f * kWalkDeflection * radius));
        Queue(true, c + dir * (kWalkDeflection * radius));
        walkCheckPos = body;
        walkCheckTime = engine.time().time;
    } else {
        // Steer: move the finger to the new deflection only when the direction changed enough.
        const Vector2 now = (finger.pos - finger.start).normalized();
        if (Vector2::Dot(now, dir) < 0.995f || (finger.pos - finger.start).magnitude() < 1)
            Queue(true, finger.start + dir * (kWalkDeflection * radius));
    }
    walkGoal = goal;
    mode = Mode::Walking;
}

void Autoplayer::StopWalking(sg::Engine& engine) {
    if (!finger.down) {
        mode = Mode::Idle;
        return;
    }
    // Back to the joystick's centre (the steering stops), then still until a lift is no swipe.
    if (Vector2::Distance(finger.pos, finger.start) > 0.01f) Queue(true, finger.start);
    if (ReleaseIsQuiet(engine, finger.start))
        Queue(false, finger.start);
    else
        Queue(true, finger.start);
    mode = Mode::Idle;
}

// ---------------------------------------------------------------------------------------------
// The scene

void Autoplayer::FindLevel(sg::Engine& engine) {
    GameManager* gm = game.get();
    if (gm && gm->gameObject()->scene() == scene && !gm->gameObject()->IsDestroyPending()) return;
    game = engine.FindObjectOfType<GameManager>();
    gm = game.get();
    scene = gm ? gm->gameObject()->scene() : nullptr;
    spider = engine.FindObjectOfType<PL_Main>();
    tree = engine.FindObjectOfType<TreeManager>();
    webs = engine.FindObjectOfType<SpiderWebManager>();
    flies = engine.FindObjectOfType<FlyingObjectManager>();
    lastStatus = -1;
    walkables.clear();  // the last level's colliders are gone
    aimMemo.Clear();
    probeMemo.Clear();
    paths.clear();
    pathBoxes.clear();
    if (!gm) return;
    treeMask = 1 << sg::PhysicsWorld::Of(engine).layers().NameToLayer("Tree");
    CollectPaths(engine);
    mode = Mode::Idle;
    queue.clear();
    queueNext = 0;
    endedAt = -1;
    restartPending = false;
    waitUntil = engine.time().time + 0.3;
    BeginRecord(engine);
}

void Autoplayer::BeginRecord(sg::Engine& engine) {
    AutoplayLevelRecord r;
    int level = 0;
    if (auto* store = engine.FindObjectOfType<Foundation::DataMainManager>())
        level = store->GetDataMainInt(Foundation::DataMainPeremen::nLevel, 0);
    r.level = level;
    r.buildIndex = scene ? scene->buildIndex() : -1;
    r.scene = scene ? scene->name() : std::string();
    // A level played again after a restart carries the restarts over.
    if (!records.empty() && records.back().lost && records.back().level == level)
        r.restarts = restartsHere;
    else
        restartsHere = 0;
    records.push_back(r);
    levelStart = engine.time().time;
    lastProgress = levelStart;
    lockWatch.Reset(levelStart, body);
    offTreeSince = levelStart;
    noWebSince = -1;
    lastGoal[0] = '\0';
    grownParts = -1;
}

void Autoplayer::EndRecord(sg::Engine& engine, bool won) {
    if (records.empty()) return;
    AutoplayLevelRecord& r = records.back();
    if (r.won || r.lost) return;
    r.won = won;
    r.lost = !won;
    r.seconds = engine.time().time - levelStart;
    ++finished;
    if (won) ++wonLevels;
    char line[160];
    std::snprintf(line, sizeof line, "level %d %s in %.2f s (flies %d, webs %d)", r.level,
                  won ? "won" : "lost", r.seconds, r.fliesCaught, r.websLaid);
    Event(line);
}

void Autoplayer::CollectPaths(sg::Engine& engine) {
    std::vector<sg::SplinePath*> found;
    engine.FindObjectsOfType(found);
    for (sg::SplinePath* p : found) {
        if (!p->isActiveAndEnabled()) continue;
        std::vector<Vector2> line;
        constexpr int kSamples = 48;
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

void Autoplayer::CollectWalkables(sg::Engine& engine) {
    walkables.clear();
    touchSize = std::numeric_limits<std::size_t>::max();  // worked out again at first use
    std::vector<sg::BoxCollider*>& boxes = boxScratch;
    boxes.clear();
    engine.FindObjectsOfType(boxes);
    for (sg::BoxCollider* b : boxes) {
        const sg::GameObject* go = b->gameObject();
        if (b->isTrigger || !b->isActiveAndEnabled() || !((1 << go->layer) & treeMask)) continue;
        const sg::Transform* t = b->transform();
        const Vector3 s = t->lossyScale();
        const Vector3 c = t->TransformPoint(b->center);
        Vector2 ax = Flat(t->TransformDirection(Vector3::right()));
        Vector2 ay = Flat(t->TransformDirection(Vector3::up()));
        float lx = std::fabs(s.x * b->size.x) * 0.5f * ax.magnitude();
        float ly = std::fabs(s.y * b->size.y) * 0.5f * ay.magnitude();
        if (ax.magnitude() < 1e-3f) {  // the box's x axis points out of the plane: use z
            ax = Flat(t->TransformDirection(Vector3::forward()));
            lx = std::fabs(s.z * b->size.z) * 0.5f * ax.magnitude();
        }
        if (ay.magnitude() < 1e-3f) {
            ay = Flat(t->TransformDirection(Vector3::forward()));
            ly = std::fabs(s.z * b->size.z) * 0.5f * ay.magnitude();
        }
        Walkable w;
        w.centre = Flat(c);
        w.collider = b;
        if (lx >= ly) {
            w.axis = ax.normalized();
            w.halfLength = lx;
            w.halfWidth = ly;
        } else {
            w.axis = ay.normalized();
            w.halfLength = ly;
            w.halfWidth = lx;
        }
        walkables.push_back(w);
    }
    webLines.clear();
    if (SpiderWebManager* wm = webs.get())
        for (const auto& e : wm->WebList())
            if (Foundation::AbstractElement* el = e.get()) {
                const sg::Transform* t = el->transform();
                const Vector2 a = Flat(t->position());
                const Vector2 b = a + Flat(t->forward()) * std::fabs(t->localScale().z);
                webLines.emplace_back(a, b);
            }
}

const Autoplayer::Walkable* Autoplayer::WalkableAt(Vector2 p) const {
    const Walkable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const Walkable& w : walkables) {
        if (!w.Contains(p, -0.05f)) continue;
        // Prefer the part whose axis the spider stands nearest to.
        const float score = Vector2::Distance(p, w.ClosestOnAxis(p));
        if (score < bestScore) {
            bestScore = score;
            best = &w;
        }
    }
    return best;
}

Vector2 Autoplayer::AimDirection(Vector2 dir) const {
    PL_Main* pl = spider.get();
    if (pl && pl->pl_CheckJump && pl->pl_CheckJump->IsTutorial()) dir = {dir.x, 0};
    return dir;
}

bool Autoplayer::Aim(sg::Engine& engine, Vector2 from, Vector2 dir, Vector2& landing, float& length) const {
    dir = AimDirection(dir);
    if (dir.sqrMagnitude() < 1e-8f) return false;
    if (const RayMemo::Result* known = aimMemo.Find(from.x, from.y, dir.x, dir.y)) {
        KeepSync(engine);
        landing = known->point;
        length = known->length;
        return known->hit;
    }
    const Vector2 n = dir.normalized();
    sg::RaycastHit hit;
    RayMemo::Result r;
    if (sg::PhysicsWorld::Of(engine).Raycast(Vector3(from.x, from.y, kAimZ), Vector3(n.x, n.y, 0), hit,
                                             kReach, treeMask, sg::QueryTriggerInteraction::Ignore))
        r = {true, Flat(hit.point) + n * kLandingOffset, hit.distance};
    syncedThisLook = true;
    aimMemo.Put(from.x, from.y, dir.x, dir.y, r);
    landing = r.point;
    length = r.length;
    return r.hit;
}

bool Autoplayer::OverTree(sg::Engine& engine, Vector2 landing) const {
    if (const RayMemo::Result* known = probeMemo.Find(landing.x, landing.y, 0, 0)) {
        KeepSync(engine);
        return known->hit;
    }
    const bool over = sg::PhysicsWorld::Of(engine).Raycast(
        Vector3(landing.x, landing.y, PL_CheckJump::kProbeStartZ), Vector3(0, 0, -1),
        PL_CheckJump::kProbeLength, treeMask, sg::QueryTriggerInteraction::Ignore);
    syncedThisLook = true;
    probeMemo.Put(landing.x, landing.y, 0, 0, {over, landing, 0});
    return over;
}

void Autoplayer::KeepSync(sg::Engine& engine) const {
    // A query reads every collider's pose from its transform, and what it read is what the next
    // physics step starts from: a look that casts no ray because it knows the answers still
    // syncs as its first ray would have, so that the game plays on exactly as with the rays.
    if (syncedThisLook) return;
    sg::PhysicsWorld::Of(engine).SyncTransforms();
    syncedThisLook = true;
}

std::uint64_t Autoplayer::TreeSignature(sg::Engine& engine) {
    // What the aims' rays can hit: the colliders on the tree's layers that take part in the
    // world, each with its shape and the local poses of its transform and every ancestor (what
    // the physics world places it by).
    std::uint64_t h = 0xcbf29ce484222325ULL;
    auto mix = [&h](const void* data, std::size_t bytes) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < bytes; ++i) h = (h ^ p[i]) * 0x100000001b3ULL;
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

// ---------------------------------------------------------------------------------------------
// Planning

Autoplayer::JumpPlan Autoplayer::PlanJumpTo(sg::Engine& engine, const Walkable& area, Vector2 goal) const {
    JumpPlan best;
    const Walkable* here = WalkableAt(body);
    if (!here) return best;
    constexpr int kFrom = 9, kTo = 9;
    for (int i = 0; i <= kFrom; ++i) {
        const float fi = i == 0 ? 0 : (float(i) / kFrom * 2 - 1);
        const Vector2 from = i == 0 ? body : here->End(fi * std::max(0.0f, here->halfLength - 0.25f));
        const float walk = Vector2::Distance(body, from);
        for (int j = 0; j <= kTo; ++j) {
            const float fj = float(j) / kTo * 2 - 1;
            const Vector2 target = area.End(fj * std::max(0.0f, area.halfLength - 0.25f));
            Vector2 landing;
            float length = 0;
            if (!Aim(engine, from, target - from, landing, length)) continue;
            if (!area.Contains(landing, -0.05f)) continue;
            const float cost = walk / 2.5f + length / 5.0f + Vector2::Distance(landing, goal) / 2.5f;
            if (best.valid && !(cost < best.cost)) continue;
            if (OverTree(engine, landing)) best = {true, from, target - from, landing, cost};
        }
    }
    return best;
}

Autoplayer::JumpPlan Autoplayer::PlanJumpThrough(sg::Engine& engine, Vector2 point, bool far) const {
    JumpPlan best;
    const Walkable* here = WalkableAt(body);
    if (!here) return best;
    PL_Main* pl = spider.get();
    const bool flat = pl && pl->pl_CheckJump && pl->pl_CheckJump->IsTutorial();
    // From where the spider stands or a part that touches its own (`far`: any part it can walk
    // to over touching parts): the cheapest jump that passes the point (of equal costs, the
    // first met below).
    std::vector<FlyAim>& aims = flyAims;
    aims.clear();
    int order = 0;
    for (std::size_t k : WalkableFrom(*here)) {
        const Walkable& w = walkables[k];
        if (!far && &w != here && !Touches(w, *here)) continue;
        constexpr int kFrom = 12;
        for (int i = 0; i <= kFrom; ++i, ++order) {
            const float fi = i == 0 ? 0 : (float(i) / kFrom * 2 - 1);
            if (i == 0 && &w != here) continue;
            const Vector2 from = i == 0 ? body : w.End(fi * std::max(0.0f, w.halfLength - 0.25f));
            if ((point - from).magnitude() < 0.3f) continue;
            const float cost = Vector2::Distance(body, from) / 2.5f + Vector2::Distance(from, point) / 5.0f;
            aims.push_back({cost, order, from, &w});
        }
    }
    std::sort(aims.begin(), aims.end(), [](const FlyAim& x, const FlyAim& y) {
        return x.cost != y.cost ? x.cost < y.cost : x.order < y.order;
    });
    for (const FlyAim& aim : aims) {
        const Vector2 dir = point - aim.from;
        Vector2 landing;
        float length = 0;
        if (!Aim(engine, aim.from, dir, landing, length)) continue;
        // The jump must pass the point on its way, not stop short of it.
        const Vector2 aimed = flat ? Vector2(dir.x, 0) : dir;
        if (DistanceToSegment(point, aim.from, landing) > 0.3f) continue;
        if (length < Vector2::Dot(dir, aimed.normalized()) + 0.1f) continue;
        if (OverTree(engine, landing)) return {true, aim.from, dir, landing, aim.cost, aim.area};
    }
    return best;
}

bool Autoplayer::NearPathBox(Vector2 a, Vector2 b, int path, float margin) const {
    const auto& [lo, hi] = pathBoxes[static_cast<std::size_t>(path)];
    return std::max(a.x, b.x) + margin >= lo.x && std::min(a.x, b.x) - margin <= hi.x &&
           std::max(a.y, b.y) + margin >= lo.y && std::min(a.y, b.y) - margin <= hi.y;
}

float Autoplayer::WebCoverage(Vector2 a, Vector2 b, int path) const {
    float best = 0;
    // A segment that crosses the path meets its box (the margin covers rounding).
    if (!NearPathBox(a, b, path, 1e-3f)) return best;
    const float len = Vector2::Distance(a, b);
    const auto& line = paths[static_cast<std::size_t>(path)];
    for (std::size_t i = 1; i < line.size(); ++i) {
        const float t = Crossing(a, b, line[i - 1], line[i]);
        if (t < 0) continue;
        // A fly's track lies up to kTrackSpread beside its path: count how much of that band
        // the web spans on the shorter side.
        const float margin = std::min(t * len, (1 - t) * len);
        best = std::max(best, std::min(margin, kTrackSpread));
    }
    return best;
}

float Autoplayer::ScoreBound(Vector2 from, Vector2 dir) const {
    if (dir.sqrMagnitude() < 1e-8f) return std::numeric_limits<float>::max();
    const Vector2 n = dir.normalized();
    const Vector2 across(-n.y, n.x);
    // Every landing lies on a segment along `n` from `from`, no longer than the farthest jump,
    // and a web to it crosses only paths that come near that segment: a path piece counts unless
    // both its ends lie beyond the same side of the segment (with a margin for rounding). Each
    // such path adds at most the full spread of its track, four times over when no web guards it.
    constexpr float kNear = 0.05f;
    const float reach = kReach + kLandingOffset;
    float bound = 0;
    for (std::size_t p = 0; p < paths.size(); ++p) {
        if (!NearPathBox(from, from + n * reach, static_cast<int>(p), kNear)) continue;
        const auto& line = paths[p];
        float prevSide = 0, prevAlong = 0;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const Vector2 d = line[i] - from;
            const float side = Vector2::Dot(d, across), along = Vector2::Dot(d, n);
            if (i > 0 && !((side > kNear && prevSide > kNear) || (side < -kNear && prevSide < -kNear) ||
                           (along < -kNear && prevAlong < -kNear) ||
                           (along > reach + kNear && prevAlong > reach + kNear))) {
                bound += pathCovered[p] ? kTrackSpread : 4 * kTrackSpread;
                break;
            }
            prevSide = side;
            prevAlong = along;
        }
    }
    return bound;
}

bool Autoplayer::PathCovered(int path) const {
    for (const auto& [a, b] : webLines)
        if (WebCoverage(a, b, path) >= 1.5f) return true;
    return false;
}

Autoplayer::JumpPlan Autoplayer::PlanWebJump(sg::Engine& engine, int from) const {
    JumpPlan best;
    const Walkable* here = WalkableAt(body);
    if (!here || paths.empty()) return best;
    // Every aim, with what its web could score at most (ScoreBound, less the walk to its start).
    std::vector<WebAim>& aims = webAims;
    aims.clear();
    // From the part the spider stands on (`from` 1: from the parts that touch it; 2: from the
    // parts further on that it can walk to).
    if (from == 2) WalkableFrom(*here);  // marks `reached`
    constexpr int kFrom = 8, kTo = 8;
    int order = 0;
    for (const Walkable& src : walkables) {
        const bool touching = &src != here && Touches(src, *here);
        if (from == 0 ? &src != here
            : from == 1
                ? !touching
                : &src == here || touching || !reached[static_cast<std::size_t>(&src - walkables.data())])
            continue;
        for (int i = 0; i <= kFrom; ++i) {
            if (i == 0 && &src != here) continue;
            const float fi = i == 0 ? 0 : (float(i) / kFrom * 2 - 1);
            const Vector2 from = i == 0 ? body : src.End(fi * std::max(0.0f, src.halfLength - 0.25f));
            const float walk = Vector2::Distance(body, from);
            for (const Walkable& w : walkables) {
                if (&w == &src) continue;
                for (int j = 0; j <= kTo; ++j, ++order) {
                    const float fj = float(j) / kTo * 2 - 1;
                    const Vector2 dir = w.End(fj * std::max(0.0f, w.halfLength - 0.2f)) - from;
                    const float bound = ScoreBound(from, AimDirection(dir)) - walk;
                    if (bound > 0) aims.push_back({bound, order, walk, from, dir, &src});
                }
            }
        }
    }
    // The best web: the highest score, and of equal scores the aim first in the order above
    // (from where the spider stands first). The most promising aims are cast first; once the
    // best so far scores more than the rest could, the rest are not cast.
    std::sort(aims.begin(), aims.end(), [](const WebAim& x, const WebAim& y) {
        return x.bound != y.bound ? x.bound > y.bound : x.order < y.order;
    });
    float bestScore = 0;
    int bestOrder = 0;
    for (const WebAim& aim : aims) {
        if (best.valid && (aim.bound < bestScore || (aim.bound == bestScore && aim.order > bestOrder))) {
            if (aim.bound < bestScore) break;
            continue;
        }
        Vector2 landing;
        float length = 0;
        if (!Aim(engine, aim.from, aim.dir, landing, length)) continue;
        float score = 0;
        for (int p = 0; p < static_cast<int>(paths.size()); ++p) {
            const float c = WebCoverage(aim.from, landing, p);
            // Paths no web guards yet count four times.
            score += pathCovered[static_cast<std::size_t>(p)] ? c : 4 * c;
        }
        score -= 1.0f * aim.walk;  // a jump from where the spider stands comes first
        const bool better =
            best.valid ? (score > bestScore || (score == bestScore && aim.order < bestOrder)) : score > 0;
        if (better && OverTree(engine, landing)) {
            bestScore = score;
            bestOrder = aim.order;
            best = {true, aim.from, aim.dir, landing, -score, aim.area};
        }
    }
    return best;
}

bool Autoplayer::Touches(const Walkable& a, const Walkable& b) const {
    const std::size_t n = walkables.size();
    if (touchSize != n) {
        touch.assign(n * n, 0);
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = i + 1; j < n; ++j)
                touch[i * n + j] = touch[j * n + i] = Touching(walkables[i], walkables[j]) ? 1 : 0;
        touchSize = n;
    }
    const auto i = static_cast<std::size_t>(&a - walkables.data());
    const auto j = static_cast<std::size_t>(&b - walkables.data());
    return touch[i * n + j] != 0;
}

const std::vector<std::size_t>& Autoplayer::WalkableFrom(const Walkable& here) const {
    const std::size_t n = walkables.size();
    reach.clear();
    reach.push_back(static_cast<std::size_t>(&here - walkables.data()));
    reached.assign(n, 0);
    reached[reach[0]] = 1;
    for (std::size_t qi = 0; qi < reach.size(); ++qi)
        for (std::size_t j = 0; j < n; ++j)
            if (!reached[j] && Touches(walkables[reach[qi]], walkables[j])) {
                reached[j] = 1;
                reach.push_back(j);
            }
    return reach;
}

bool Autoplayer::Touching(const Walkable& a, const Walkable& b) {
    // Either one's axis passes over the other (a part that meets another from its side).
    constexpr int kSamples = 64;
    for (int k = 0; k <= kSamples; ++k) {
        const float t = float(k) / (kSamples / 2) - 1;
        if (b.Contains(a.End(t * a.halfLength), 0.05f) || a.Contains(b.End(t * b.halfLength), 0.05f))
            return true;
    }
    return false;
}

bool Autoplayer::NavigateTo(sg::Engine& engine, Vector2 goal, const Walkable* goalArea) {
    const Walkable* here = WalkableAt(body);
    if (!here) return false;
    // The goal on the part the spider stands on: walk along it.
    if (goalArea == here || here->Contains(goal, 0.02f) || !goalArea) {
        const Vector2 onAxis = here->ClosestOnAxis(goal, 0.2f);
        if (Vector2::Distance(onAxis, body) < kArrive) {
            StopWalking(engine);
            return true;
        }
        WalkToward(engine, onAxis);
        return true;
    }
    // Parts that touch make a walking graph: the first step of the shortest walk to the goal.
    const std::size_t n = walkables.size();
    const std::size_t start = static_cast<std::size_t>(here - walkables.data());
    const std::size_t target = static_cast<std::size_t>(goalArea - walkables.data());
    routeFrom.assign(n, n);
    routeQueue.clear();
    routeQueue.push_back(start);
    routeFrom[start] = start;
    for (std::size_t qi = 0; qi < routeQueue.size(); ++qi) {
        const std::size_t i = routeQueue[qi];
        for (std::size_t j = 0; j < n; ++j)
            if (routeFrom[j] == n && Touches(walkables[i], walkables[j])) {
                routeFrom[j] = i;
                routeQueue.push_back(j);
            }
    }
    if (routeFrom[target] != n) {
        std::size_t step = target;
        while (routeFrom[step] != start) step = routeFrom[step];
        const Walkable& next = walkables[step];
        const Vector2 joint = here->ClosestOnAxis(next.ClosestOnAxis(body), 0.2f);
        if (Vector2::Distance(joint, body) < kArrive || next.Contains(body, 0.05f))
            WalkToward(engine, next.ClosestOnAxis(goal, 0.2f));  // at the joint: onto the next part
        else
            WalkToward(engine, joint);
        return true;
    }
    // Otherwise a jump: to the goal's part, or to a part from which the goal can be walked to.
    JumpPlan best = PlanJumpTo(engine, *goalArea, goal);
    for (std::size_t j = 0; j < n; ++j) {
        if (j == target || &walkables[j] == here || !Touches(walkables[j], *goalArea)) continue;
        const JumpPlan plan = PlanJumpTo(engine, walkables[j], goal);
        if (plan.valid && (!best.valid || plan.cost < best.cost)) best = plan;
    }
    if (!best.valid) return false;
    if (Vector2::Distance(best.from, body) > kArrive) {
        WalkToward(engine, best.from);
    } else if (finger.down) {
        if (!WalksOnLate(engine)) StopWalking(engine);
    } else {
        Flick(engine, best.dir);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Playing

void Autoplayer::Observe(sg::Engine& engine) {
    PL_Main* pl = spider.get();
    if (!pl) return;
    const sg::Transform* man = pl->pl_Man ? pl->pl_Man->transform() : pl->transform();
    body = Flat(man->position());
    bodyZ = man->position().z;
    const bool nowCarrying = pl->plVictimHolder && pl->plVictimHolder->IsCarringVictim();
    const bool nowJumping = pl->pl_DoJump && pl->pl_DoJump->IsJumping;
    if (!records.empty()) {
        if (nowCarrying && !carrying) ++records.back().fliesCaught;
        if (nowJumping && !jumping) ++records.back().websLaid;
    }
    if (nowJumping && !jumping) jumpedSinceLook = true;
    carrying = nowCarrying;
    jumping = nowJumping;
    int grown = 0;
    if (TreeManager* t = tree.get())
        for (const auto& part : t->_treeParts)
            if (part && part->_treeMesh && part->_treeMesh->activeSelf()) ++grown;
    if (grown != grownParts) {
        if (grownParts >= 0) {
            lastProgress = engine.time().time;
            grewSinceLook = true;
        }
        grownParts = grown;
    }
}

void Autoplayer::Poll(sg::Engine& engine, float deltaTime, sg::PointerFrame& out) {
    (void)deltaTime;
    if (queueNext >= queue.size()) {
        queue.clear();
        queueNext = 0;
        Decide(engine);
    }
    if (queueNext < queue.size()) {
        current = queue[queueNext++];
    } else {
        current.down = finger.down;
        current.position = finger.pos;
    }
    // Follow the finger as the touch and swipe services will see it this frame.
    if (current.down && !finger.down) {
        finger.start = current.position;
        finger.held.clear();
        finger.heldTime.clear();
    } else if (current.down) {
        finger.held.push_back(current.position);
        finger.heldTime.push_back(engine.time().unscaledDeltaTime * engine.timeScale());
    }
    finger.down = current.down;
    finger.pos = current.position;
    out.down = current.down;
    out.position = current.position;
}

void Autoplayer::Decide(sg::Engine& engine) {
    FindLevel(engine);
    GameManager* gm = game.get();
    if (!gm) {
        if (finger.down) Queue(false, finger.pos);
        return;
    }
    Observe(engine);
    const int status = static_cast<int>(gm->statusGame);
    if (status != lastStatus) {
        if (gm->statusGame == GameManager::StatusGame::Game && lastStatus <= 0 && !records.empty()) {
            char line[96];
            std::snprintf(line, sizeof line, "level %d begin (scene %s)", records.back().level,
                          records.back().scene.c_str());
            Event(line);
        }
        lockWatch.Reset(engine.time().time, body);
        if (gm->statusGame == GameManager::StatusGame::Win) EndRecord(engine, true);
        if (gm->statusGame == GameManager::StatusGame::Lost) EndRecord(engine, false);
        lastStatus = status;
    }
    const double now = engine.time().time;
    switch (gm->statusGame) {
        case GameManager::StatusGame::beginScena:
            if (finger.down) {
                Queue(false, finger.pos);
                return;
            }
            if (now < waitUntil) return;
            // A level with the full tutorial begins by itself; any other waits for a touch.
            if (spider && spider->pl_CheckJump && spider->pl_CheckJump->IsTutorial()) return;
            if (!Reacted(engine)) return;
            Tap(SafePoint(engine));
            waitUntil = now + 0.5;
            return;
        case GameManager::StatusGame::Win:
        case GameManager::StatusGame::Lost: {
            if (finger.down) {
                Queue(false, finger.pos);
                return;
            }
            if (endedAt < 0) endedAt = engine.time().unscaledTime;
            // Give the result screen a moment to come in, as a person would look at it.
            if (engine.time().unscaledTime - endedAt < 1.5) return;
            if (sg::Button* b = FindResultButton(engine)) {
                PressButton(engine, b);
                endedAt = engine.time().unscaledTime;  // once per second at most
            }
            return;
        }
        default:
            break;
    }
    if (now < waitUntil) return;
    // A player looks and decides a few times a second, not every frame.
    if (now < nextThink) return;
    nextThink = now + kThinkInterval;
    Play(engine);
}

bool Autoplayer::GiveUp(sg::Engine& engine, const char* why) {
    if (restartPending) return false;
    sg::Button* b = FindRestartButton(engine);
    if (!b) return false;
    if (finger.down) {
        StopWalking(engine);
        return true;
    }
    if (!PressButton(engine, b)) return true;
    restartPending = true;
    ++restartsHere;
    if (!records.empty()) records.back().restarts = restartsHere;
    Event("level " + std::to_string(records.empty() ? 0 : records.back().level) + " restart" + why);
    return true;
}

void Autoplayer::Play(sg::Engine& engine) {
    PL_Main* pl = spider.get();
    if (!pl) return;
    const double now = engine.time().time;
    // Stuck for long: give the level up through the HUD's restart control.
    if (now - lastProgress > restartAfter && GiveUp(engine, "")) return;
    if (jumping) {
        if (finger.down) Queue(false, finger.pos);
        return;
    }
    const bool canAim = pl->pl_CheckJump && pl->pl_CheckJump->isActiveAndEnabled() && pl->pl_Control &&
                        pl->pl_Control->isActiveAndEnabled();
    const bool canWalk = pl->pl_Move && pl->pl_Move->isActiveAndEnabled() && pl->pl_Control &&
                         pl->pl_Control->isActiveAndEnabled();
    CollectWalkables(engine);
    WatchForSoftLock(engine);
    syncedThisLook = false;
    // The aims' rays are cast again once anything they can hit has changed.
    if (const std::uint64_t signature = TreeSignature(engine); signature != treeSignature) {
        treeSignature = signature;
        aimMemo.Clear();
        probeMemo.Clear();
    }
    if (trace) {
        static double lastTrace = -1;
        if (now - lastTrace > 0.5) {
            lastTrace = now;
            const Walkable* h = WalkableAt(body);
            std::fprintf(
                stderr, "t=%.2f body=(%.2f,%.2f) carry=%d jump=%d mode=%d finger=%d on=%s goal=(%.2f,%.2f)\n",
                now, body.x, body.y, carrying, jumping, int(mode), finger.down, h ? PartName(*h) : "-",
                walkGoal.x, walkGoal.y);
        }
    }
    // Nothing moves while it plans: the many aims below share one sync of the physics world.
    const QueryBatch batch(sg::PhysicsWorld::Of(engine));

    // A walk that makes no headway (an obstacle, the end of a branch): drop it and plan again.
    if (mode == Mode::Walking && finger.down) {
        if (now - walkCheckTime > 1.0) {
            if (Vector2::Distance(body, walkCheckPos) < 0.2f) {
                ++stalls;
                StopWalking(engine);
                waitUntil = now + 0.2;
                return;
            }
            walkCheckPos = body;
            walkCheckTime = now;
        }
    }

    // Off the tree (beside a part, held by its rails): back onto the nearest part. A spider that
    // a landing or a run left outside the rails cannot walk back, and no swipe starts from there:
    // after a while the player retries the level, as a person would.
    if (WalkableAt(body) || Vector2::Distance(body, offTreeAt) >= SoftLockWatch::kMove) {
        offTreeSince = now;
        offTreeAt = body;
    }
    if (!WalkableAt(body) && now - offTreeSince > kTrappedRetry) {
        char why[96];
        std::snprintf(why, sizeof why, ": trapped off the tree at (%.2f, %.2f)", body.x, body.y);
        if (GiveUp(engine, why)) return;
    }
    if (!WalkableAt(body) && canWalk) {
        float nearest = std::numeric_limits<float>::max();
        Vector2 back = body;
        for (const Walkable& w : walkables) {
            const Vector2 p = w.ClosestOnAxis(body, 0.2f);
            const float d = Vector2::Distance(p, body);
            if (d < nearest) {
                nearest = d;
                back = p;
            }
        }
        if (nearest < std::numeric_limits<float>::max()) {
            Goal("walking back onto the tree at (%.2f, %.2f), %.2f away", back.x, back.y, nearest);
            WalkToward(engine, back);
            return;
        }
    }

#ifdef SG_AUTOPLAY_TUTORIALS
    // The walking lesson: walk to the point the hand shows, then jump.
    bool lessonJump = false;
    if (game->statusGame == GameManager::StatusGame::tutorial) {
        if (TutorialManager* lesson = engine.FindObjectOfType<TutorialManager>()) {
            if (lesson->_showMovementPoint) {
                const Vector2 goal = Flat(lesson->_showMovementPoint->position());
                if (Vector2::Distance(goal, body) > lesson->_errorDistance * 0.8f) {
                    Goal("walking to the lesson's point (%.2f, %.2f)%s", goal.x, goal.y,
                         canWalk ? "" : " while walking is off");
                    if (canWalk && !NavigateTo(engine, goal, WalkableAt(goal))) StopWalking(engine);
                    return;
                }
                lessonJump = true;
            }
        }
    }
#else
    const bool lessonJump = false;
#endif

    if (carrying) {
        // The zones on show: walk (or jump) into the nearest.
        Vector2 goal;
        const Walkable* goalArea = nullptr;
        float bestDistance = std::numeric_limits<float>::max();
        if (TreeManager* t = tree.get()) {
            for (const auto& part : t->_treeParts) {
                if (!part || !part->_triggerCollider || !part->_triggerCollider->activeInHierarchy())
                    continue;
                sg::BoxCollider* zone = part->_triggerCollider->GetComponent<sg::BoxCollider>();
                if (!zone) continue;
                const sg::Transform* zt = zone->transform();
                const Vector2 zc = Flat(zt->TransformPoint(zone->center));
                // The zone's nearest walkable point.
                for (const Walkable& w : walkables) {
                    for (int k = 0; k <= 16; ++k) {
                        const Vector2 p = w.End((float(k) / 8 - 1) * std::max(0.0f, w.halfLength - 0.2f));
                        const Vector3 local = zt->InverseTransformPoint(Vector3(p.x, p.y, zt->position().z));
                        const Vector3 d = local - zone->center;
                        if (std::fabs(d.x) > zone->size.x * 0.45f || std::fabs(d.y) > zone->size.y * 0.45f)
                            continue;
                        const float dist = Vector2::Distance(p, body) + 0.01f * Vector2::Distance(p, zc);
                        if (dist < bestDistance) {
                            bestDistance = dist;
                            goal = p;
                            goalArea = &w;
                        }
                    }
                }
            }
        }
        if (trace)
            std::fprintf(stderr, "  carry: goal=(%.2f,%.2f) area=%d canWalk=%d\n", goal.x, goal.y,
                         goalArea ? 1 : 0, canWalk);
        if (!goalArea)
            Goal("carrying a fly, with no growth zone over a part");
        else
            Goal("carrying a fly to the growth zone at (%.2f, %.2f)%s", goal.x, goal.y,
                 canWalk ? "" : " while walking is off");
        if (goalArea && canWalk) {
            if (!NavigateTo(engine, goal, goalArea)) {
                Goal(": no walk or jump leads there");
                StopWalking(engine);
            }
            return;
        }
        if (goalArea && !canWalk && finger.down) StopWalking(engine);
        return;
    }

    // A stuck fly: jump through it.
    if (FlyingObjectManager* fm = flies.get()) {
        float nearest = std::numeric_limits<float>::max();
        Vector2 target;
        bool any = false;
        for (const auto& e : fm->SpawnedFlyingObjects()) {
            Foundation::AbstractElement* el = e.get();
            if (!el) continue;
            Fly* fly = el->gameObject()->GetComponent<Fly>();
            if (!fly || fly->IsCatched || fly->HoldingWebs.empty()) continue;
            if (fly->_splineFollower && fly->_splineFollower->follow) continue;
            const Vector2 at =
                Flat(fly->mesh11 ? fly->mesh11->transform()->position() : fly->transform()->position());
            const float d = Vector2::Distance(at, body);
            if (d < nearest) {
                nearest = d;
                target = at;
                any = true;
            }
        }
        if (any)
            Goal("fetching the fly stuck at (%.2f, %.2f)%s", target.x, target.y,
                 canAim ? "" : " while aiming is off");
        if (any && canAim) {
            // A part further away only when none near offers a jump (at a joint the walk
            // over to another part can be blocked).
            JumpPlan plan = PlanJumpThrough(engine, target, false);
            if (!plan.valid) plan = PlanJumpThrough(engine, target, true);
            if (trace)
                std::fprintf(stderr, "  stuck fly at (%.2f,%.2f): %s\n", target.x, target.y,
                             plan.valid ? "a jump through it" : "no jump passes it");
            if (!plan.valid) Goal(": no jump passes it; ");
            if (plan.valid) {
                Goal(" by a jump from (%.2f, %.2f)", plan.from.x, plan.from.y);
                if (Vector2::Distance(plan.from, body) > kArrive && canWalk) {
                    if (!NavigateTo(engine, plan.from, plan.area)) WalkToward(engine, plan.from);
                } else if (finger.down) {
                    if (!WalksOnLate(engine)) StopWalking(engine);
                } else {
                    Flick(engine, plan.dir);
                }
                return;
            }
        }
    }

    // Nothing to catch: lay a web across a path no web guards yet.
    bool allCovered = !paths.empty();
    pathCovered.clear();
    for (int p = 0; p < static_cast<int>(paths.size()); ++p) {
        pathCovered.push_back(PathCovered(p));
        if (!pathCovered.back()) allCovered = false;
    }
    if (!allCovered || lessonJump)
        Goal("laying a web across a flight path no web guards%s", canAim ? "" : " while aiming is off");
    if ((!allCovered || lessonJump) && canAim) {
        // From the parts beside the spider's only when its own offers no web (a short stub at
        // a joint may offer none at all).
        JumpPlan plan = PlanWebJump(engine, 0);
        if (!plan.valid) plan = PlanWebJump(engine, 1);
        if (!plan.valid) plan = PlanWebJump(engine, 2);
        if (trace) {
            std::fprintf(stderr, "  paths guarded:");
            for (bool c : pathCovered) std::fprintf(stderr, " %d", int(c));
            std::fprintf(stderr, "; %s\n", plan.valid ? "a web to lay" : "no web to lay");
        }
        Goal(plan.valid ? " from (%.2f, %.2f)" : ": no jump lays one", plan.from.x, plan.from.y);
        const Walkable* here = WalkableAt(body);
        if (plan.valid || noWebSince < 0) noWebSince = now;
        if (!plan.valid && canWalk && here && now - noWebSince > kLookAround) {
            // No web to lay from any part it can walk to: over to the longest part it cannot.
            WalkableFrom(*here);
            const Walkable* other = nullptr;
            for (std::size_t i = 0; i < walkables.size(); ++i)
                if (!reached[i] && (!other || walkables[i].halfLength > other->halfLength))
                    other = &walkables[i];
            if (other && NavigateTo(engine, other->centre, other)) {
                Goal(", so over to %s", PartName(*other));
                return;
            }
        }
        if (plan.valid) {
            if (Vector2::Distance(plan.from, body) > kArrive && canWalk) {
                if (!NavigateTo(engine, plan.from, plan.area)) WalkToward(engine, plan.from);
            } else if (finger.down) {
                if (!WalksOnLate(engine)) StopWalking(engine);
            } else {
                Flick(engine, plan.dir);
                waitUntil = now + 0.1;
            }
            return;
        }
    }
    // Every path guarded and no fly to fetch: the player waits for the flies.
    waitingLast = goalLength == 0 && allCovered;
    if (finger.down) StopWalking(engine);
}

// ---------------------------------------------------------------------------------------------
// Stuck games

void Autoplayer::Goal(const char* format, ...) {
    if (goalLength + 1 >= sizeof goal) return;
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(goal + goalLength, sizeof goal - goalLength, format, args);
    va_end(args);
    if (n > 0) goalLength = std::min(sizeof goal - 1, goalLength + static_cast<std::size_t>(n));
}

void Autoplayer::WatchForSoftLock(sg::Engine& engine) {
    // Beside a part (within its rails) counts as over the tree; a run into the air does not.
    bool overTree = false;
    for (const Walkable& w : walkables) overTree = overTree || w.Contains(body, -0.6f);
    SoftLockWatch::Look look;
    look.now = engine.time().time;
    look.body = body;
    look.overTree = overTree;
    look.jumped = jumpedSinceLook;
    look.grew = grewSinceLook;
    look.waiting = waitingLast;
    if (goalLength > 0) std::memcpy(lastGoal, goal, goalLength + 1);
    if (lockWatch.Stuck(look)) ReportSoftLock(engine);
    jumpedSinceLook = grewSinceLook = waitingLast = false;
    goalLength = 0;
    goal[0] = '\0';
}

void Autoplayer::ReportSoftLock(sg::Engine& engine) {
    SoftLock lock;
    lock.level = records.empty() ? 0 : records.back().level;
    lock.seconds = engine.time().time - levelStart;
    lock.body = body;
    char text[160];
    if (const Walkable* on = WalkableAt(body)) {
        std::snprintf(text, sizeof text, "on %s", PartName(*on));
    } else {
        const Walkable* nearest = nullptr;
        float distance = std::numeric_limits<float>::max();
        for (const Walkable& w : walkables)
            if (const float d = Vector2::Distance(w.ClosestOnAxis(body), body) - w.halfWidth; d < distance) {
                distance = d;
                nearest = &w;
            }
        if (nearest)
            std::snprintf(text, sizeof text, "off the tree, %.2f beside %s (where no aim or swipe starts)",
                          std::max(0.0f, distance), PartName(*nearest));
        else
            std::snprintf(text, sizeof text, "with no part of the tree to stand on");
    }
    lock.where = text;
    std::string why;
    if (PL_Main* pl = spider.get()) {
        auto off = [&why](const auto& c, const char* what) {
            if (c && c->isActiveAndEnabled()) return;
            why += why.empty() ? "" : ", ";
            why += what;
        };
        off(pl->pl_Move, "walking is off");
        off(pl->pl_Control, "steering is off");
        off(pl->pl_CheckJump, "aiming is off");
    }
    if (!why.empty()) why += "; ";
    why += lastGoal[0] ? std::string("it was ") + lastGoal : std::string("it found nothing to do");
    lock.why = why;
    softLocks.push_back(lock);
    Event(lock.Line());
}

// ---------------------------------------------------------------------------------------------
// Buttons

bool Autoplayer::PressButton(sg::Engine& engine, sg::Button* button) {
    auto* rect = dynamic_cast<sg::RectTransform*>(button->transform());
    if (!rect) return false;
    Vector3 corners[4];
    rect->GetWorldCorners(corners);
    const Vector2 centre((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f);
    if (!Reacted(engine)) return false;
    if (!skill.Perfect() && dice.Chance(skill.wrongTapChance)) {
        // Beside the button, where nothing answers: the next try hits it.
        const Vector2 half(0.5f * std::fabs(corners[2].x - corners[0].x),
                           0.5f * std::fabs(corners[2].y - corners[0].y));
        const float margin = 0.04f * static_cast<float>(engine.screenWidth);
        const Vector2 way = dice.Turn(Vector2(1, 0), 180);
        const Vector2 beside = centre + Vector2(way.x * (half.x + margin), way.y * (half.y + margin));
        sg::EventSystem* events = sg::EventSystem::Current(engine);
        sg::GameObject* hit = events ? events->RaycastTop(beside) : nullptr;
        bool onButton = false;
        for (sg::Transform* t = hit ? hit->transform() : nullptr; t && !onButton; t = t->parent())
            onButton = t->gameObject()->GetComponent<sg::Button>() != nullptr;
        if (!onButton) Tap(beside);
        return false;
    }
    Queue(true, centre);
    Queue(true, centre);
    Queue(false, centre);
    return true;
}

namespace {
bool Reachable(sg::Engine& engine, sg::Button* b) {
    if (!b->IsInteractable()) return false;
    auto* rect = dynamic_cast<sg::RectTransform*>(b->transform());
    if (!rect) return false;
    Vector3 corners[4];
    rect->GetWorldCorners(corners);
    const Vector2 centre((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f);
    sg::EventSystem* events = sg::EventSystem::Current(engine);
    if (!events) return false;
    sg::GameObject* hit = events->RaycastTop(centre);
    return hit && (hit == b->gameObject() || hit->transform()->IsChildOf(b->transform()));
}
}  // namespace

sg::Button* Autoplayer::FindResultButton(sg::Engine& engine) const {
    std::vector<sg::Button*>& buttons = buttonScratch;
    buttons.clear();
    engine.FindObjectsOfType(buttons);
    // The result screens' buttons load a scene; the HUD's controls (restart, sound) do not.
    for (sg::Button* b : buttons) {
        const sg::GameObject* go = b->gameObject();
        if (!go->GetComponent<Foundation::SceneLoadButton>() &&
            !go->GetComponent<Foundation::SceneLoadButton_int>())
            continue;
        if (Reachable(engine, b)) return b;
    }
    return nullptr;
}

sg::Button* Autoplayer::FindRestartButton(sg::Engine& engine) const {
    std::vector<LostLevelButton*>& controls = restartScratch;
    controls.clear();
    engine.FindObjectsOfType(controls);
    for (LostLevelButton* c : controls)
        if (sg::Button* b = c->gameObject()->GetComponent<sg::Button>())
            if (Reachable(engine, b)) return b;
    return nullptr;
}

}  // namespace silkgrove
