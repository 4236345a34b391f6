// A look at the level in play: the goals the player weighs, in order; the first that acts ends
// the look.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_world.h"
#include "game/autoplay/autoplayer.h"
#include "game/flow/game_manager.h"
#include "game/tutorial/tutorial_manager.h"

namespace silkgrove {

using sg::Vector2;

namespace {

// How close a walk must come to its goal, world units.
constexpr float kArrive = 0.3f;
// Seconds of game time a spider stands off the tree, its walks back making no headway, before
// the player retries the level.
constexpr double kTrappedRetry = 10.0;
// Seconds of game time the player looks for a web to lay from the parts it can walk to before
// it goes over to another part.
constexpr double kLookAround = 5.0;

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

}  // namespace

void Autoplayer::Play(sg::Engine& engine) {
    if (!view.spider) return;
    // Weighed once the level has been looked at, in this order.
    static constexpr GoalStep kGoals[] = {
        &Autoplayer::DropAWalkWithoutHeadway,
        &Autoplayer::GetBackOntoTheTree,
        &Autoplayer::FollowTheLesson,
        &Autoplayer::CarryTheFlyToAZone,
        &Autoplayer::FetchAStuckFly,
        &Autoplayer::LayAWeb,
        &Autoplayer::Wait,
    };
    canAim = view.CanAim();
    canWalk = view.CanWalk();
    lessonJump = false;
    if (GiveUpWhenStuckLong(engine) || LetTheJumpRun(engine)) return;
    view.CollectWalkables(engine);
    graph.Reset(view.walkables);
    here = graph.At(view.body);
    WatchForSoftLock(engine);
    if (trace) Trace(engine.time().time);
    // Nothing moves while it plans: the many aims share one sync of the physics world.
    const QueryBatch batch(sg::PhysicsWorld::Of(engine));
    planner.BeginLook(engine, view, graph);
    for (GoalStep step : kGoals)
        if ((this->*step)(engine)) return;
}

void Autoplayer::Trace(double now) {
    static double lastTrace = -1;
    if (now - lastTrace <= 0.5) return;
    lastTrace = now;
    std::fprintf(stderr,
                 "t=%.2f body=(%.2f,%.2f) carry=%d jump=%d mode=%d finger=%d on=%s goal=(%.2f,%.2f)\n", now,
                 view.body.x, view.body.y, view.carrying, view.jumping, int(finger.mode), finger.down,
                 here ? LevelView::PartName(*here) : "-", finger.walkGoal.x, finger.walkGoal.y);
}

// Stuck for long: give the level up through the HUD's restart control.
bool Autoplayer::GiveUpWhenStuckLong(sg::Engine& engine) {
    return engine.time().time - lastProgress > restartAfter && GiveUp(engine, "");
}

bool Autoplayer::LetTheJumpRun(sg::Engine&) {
    if (!view.jumping) return false;
    if (finger.down) finger.Lift();
    return true;
}

// A walk that makes no headway (an obstacle, the end of a branch): drop it and plan again.
bool Autoplayer::DropAWalkWithoutHeadway(sg::Engine& engine) {
    const double now = engine.time().time;
    if (finger.mode != Finger::Mode::Walking || !finger.down || now - finger.walkCheckTime <= 1.0)
        return false;
    if (Vector2::Distance(view.body, finger.walkCheckPos) < 0.2f) {
        finger.StopWalking(engine);
        waitUntil = now + 0.2;
        return true;
    }
    finger.walkCheckPos = view.body;
    finger.walkCheckTime = now;
    return false;
}

// Off the tree (beside a part, held by its rails, where the game's on-tree probe finds nothing):
// back onto the nearest part. A spider that a landing or a run left outside the rails cannot
// walk back, and no swipe starts from there: after a while the player retries the level, as a
// person would.
bool Autoplayer::GetBackOntoTheTree(sg::Engine& engine) {
    const double now = engine.time().time;
    const bool onTree = here && planner.OverTree(view.body);
    if (onTree || Vector2::Distance(view.body, offTreeAt) >= SoftLockWatch::kMove) {
        offTreeSince = now;
        offTreeAt = view.body;
    }
    if (onTree) return false;
    if (now - offTreeSince > kTrappedRetry) {
        char why[96];
        std::snprintf(why, sizeof why, ": trapped off the tree at (%.2f, %.2f)", view.body.x, view.body.y);
        if (GiveUp(engine, why)) return true;
    }
    if (!canWalk) return false;
    float nearest = std::numeric_limits<float>::max();
    Vector2 back = view.body;
    for (const Walkable& w : view.walkables) {
        const Vector2 p = w.ClosestOnAxis(view.body, 0.2f);
        if (const float d = Vector2::Distance(p, view.body); d < nearest) {
            nearest = d;
            back = p;
        }
    }
    if (nearest == std::numeric_limits<float>::max()) return false;
    Goal("walking back onto the tree at (%.2f, %.2f), %.2f away", back.x, back.y, nearest);
    finger.WalkToward(engine, view.body, back);
    return true;
}

// The walking lesson: walk to the point the hand shows, then jump.
bool Autoplayer::FollowTheLesson(sg::Engine& engine) {
    if (view.game->statusGame != GameManager::StatusGame::tutorial) return false;
    TutorialManager* lesson = engine.FindObjectOfType<TutorialManager>();
    if (!lesson || !lesson->_showMovementPoint) return false;
    const sg::Vector3 p = lesson->_showMovementPoint->position();
    const Vector2 point(p.x, p.y);
    if (Vector2::Distance(point, view.body) <= lesson->_errorDistance * 0.8f) {
        lessonJump = true;
        return false;
    }
    Goal("walking to the lesson's point (%.2f, %.2f)%s", point.x, point.y,
         canWalk ? "" : " while walking is off");
    if (canWalk && !NavigateTo(engine, point, graph.At(point))) finger.StopWalking(engine);
    return true;
}

// The zones on show: walk (or jump) into the nearest.
bool Autoplayer::CarryTheFlyToAZone(sg::Engine& engine) {
    if (!view.carrying) return false;
    Vector2 point;
    const Walkable* area = view.ZoneGoal(point);
    if (!area) {
        Goal("carrying a fly, with no growth zone over a part");
        return true;
    }
    Goal("carrying a fly to the growth zone at (%.2f, %.2f)%s", point.x, point.y,
         canWalk ? "" : " while walking is off");
    if (!canWalk) {
        if (finger.down) finger.StopWalking(engine);
    } else if (!NavigateTo(engine, point, area)) {
        Goal(": no walk or jump leads there");
        finger.StopWalking(engine);
    }
    return true;
}

// A stuck fly: jump through it (from a part further away only when none near offers a jump: at
// a joint the walk over to another part can be blocked).
// The nearest first; one that no jump passes (hanging off the line of its strand, with the
// aim held level) gives way to the next.
bool Autoplayer::FetchAStuckFly(sg::Engine& engine) {
    view.StuckFlies(stuckFlies);
    if (stuckFlies.empty()) return false;
    const Vector2 nearest = stuckFlies.front();
    if (!canAim) {
        Goal("fetching the fly stuck at (%.2f, %.2f) while aiming is off", nearest.x, nearest.y);
        return false;
    }
    for (const Vector2& target : stuckFlies) {
        JumpPlan plan = planner.JumpThrough(target, false);
        if (!plan.valid) plan = planner.JumpThrough(target, true);
        if (trace)
            std::fprintf(stderr, "  stuck fly at (%.2f,%.2f): %s\n", target.x, target.y,
                         plan.valid ? "a jump through it" : "no jump passes it");
        if (!plan.valid) continue;
        Goal("fetching the fly stuck at (%.2f, %.2f) by a jump from (%.2f, %.2f)", target.x, target.y,
             plan.from.x, plan.from.y);
        Carry(engine, plan, 0);
        return true;
    }
    Goal("fetching the fly stuck at (%.2f, %.2f): no jump passes it; ", nearest.x, nearest.y);
    return false;
}

// Nothing to catch: lay a web across a path no web guards yet, from the spider's part, else
// the parts beside it (a short stub at a joint may offer none at all), else the parts further
// on; with none for a while, over to another part.
bool Autoplayer::LayAWeb(sg::Engine& engine) {
    const double now = engine.time().time;
    allGuarded = planner.GuardedPaths();
    if (allGuarded && !lessonJump) {
        noWebSince = -1;
        return false;
    }
    Goal("laying a web across a flight path no web guards%s", canAim ? "" : " while aiming is off");
    if (!canAim) return false;
    JumpPlan plan = planner.WebJump(JumpPlanner::From::Here);
    if (!plan.valid && !planner.Incomplete()) plan = planner.WebJump(JumpPlanner::From::Touching);
    if (!plan.valid && !planner.Incomplete()) plan = planner.WebJump(JumpPlanner::From::Further);
    if (planner.Incomplete()) {
        // The rest of the aims at the next frame; the finger goes on as it is.
        nextThink = now;
        return true;
    }
    if (trace) {
        std::fprintf(stderr, "  paths guarded:");
        for (bool c : planner.Guarded()) std::fprintf(stderr, " %d", int(c));
        std::fprintf(stderr, "; %s\n", plan.valid ? "a web to lay" : "no web to lay");
    }
    if (plan.valid) {
        noWebSince = -1;
        Goal(" from (%.2f, %.2f)", plan.from.x, plan.from.y);
        Carry(engine, plan, 0.1);
        return true;
    }
    Goal(": no jump lays one");
    if (noWebSince < 0) noWebSince = now;
    if (!canWalk || !here || now - noWebSince <= kLookAround) return false;
    // Over to the longest part it cannot walk to.
    graph.From(graph.Index(*here));
    const Walkable* other = nullptr;
    for (std::size_t i = 0; i < view.walkables.size(); ++i)
        if (!graph.Reached(i) && (!other || view.walkables[i].halfLength > other->halfLength))
            other = &view.walkables[i];
    if (!other || !NavigateTo(engine, other->centre, other)) return false;
    Goal(", so over to %s", LevelView::PartName(*other));
    return true;
}

// Every path guarded and no fly to fetch: the player waits for the flies.
bool Autoplayer::Wait(sg::Engine& engine) {
    waitingLast = goalLength == 0 && allGuarded;
    if (finger.down) finger.StopWalking(engine);
    return true;
}

void Autoplayer::Carry(sg::Engine& engine, const JumpPlan& plan, double pause) {
    if (Vector2::Distance(plan.from, view.body) > kArrive && canWalk) {
        if (!NavigateTo(engine, plan.from, plan.area)) finger.WalkToward(engine, view.body, plan.from);
    } else if (finger.down) {
        if (!finger.WalksOnLate(engine)) finger.StopWalking(engine);
    } else {
        finger.Flick(engine, plan.dir);
        if (pause > 0) waitUntil = engine.time().time + pause;
    }
}

bool Autoplayer::NavigateTo(sg::Engine& engine, Vector2 point, const Walkable* area) {
    if (!here) return false;
    const Vector2 body = view.body;
    // The goal on the part the spider stands on: walk along it.
    if (area == here || here->Contains(point, 0.02f) || !area) {
        const Vector2 onAxis = here->ClosestOnAxis(point, 0.2f);
        if (Vector2::Distance(onAxis, body) < kArrive)
            finger.StopWalking(engine);
        else
            finger.WalkToward(engine, body, onAxis);
        return true;
    }
    // Parts that touch make a walking graph: the first step of the shortest walk to the goal.
    const std::size_t target = graph.Index(*area);
    if (const std::size_t step = graph.FirstStep(graph.Index(*here), target); step != WalkGraph::npos) {
        const Walkable& next = view.walkables[step];
        const Vector2 joint = here->ClosestOnAxis(next.ClosestOnAxis(body), 0.2f);
        if (Vector2::Distance(joint, body) < kArrive || next.Contains(body, 0.05f))
            finger.WalkToward(engine, body,
                              next.ClosestOnAxis(point, 0.2f));  // at the joint: onto the next part
        else
            finger.WalkToward(engine, body, joint);
        return true;
    }
    // Otherwise a jump: to the goal's part, or to a part from which the goal can be walked to.
    JumpPlan best = planner.JumpTo(*area, point);
    for (std::size_t j = 0; j < view.walkables.size(); ++j) {
        if (j == target || &view.walkables[j] == here || !graph.Touches(j, target)) continue;
        const JumpPlan plan = planner.JumpTo(view.walkables[j], point);
        if (plan.valid && (!best.valid || plan.cost < best.cost)) best = plan;
    }
    if (planner.Incomplete()) {
        // The rest of the aims at the next frame; the finger goes on as it is.
        nextThink = engine.time().time;
        return true;
    }
    if (!best.valid) return false;
    if (Vector2::Distance(best.from, body) > kArrive)
        finger.WalkToward(engine, body, best.from);
    else if (finger.down)
        finger.StopWalking(engine);
    else
        finger.Flick(engine, best.dir);
    return true;
}

}  // namespace silkgrove
