#pragma once
// The built-in player. It is a pointer source: each frame it looks at the level (the spider and
// where it stands, the tree's grown parts and the growth zones on show, the flies and whether
// they hang in a web, the webs, the flight paths) and moves one finger the way a person would:
// a tap to begin, joystick drags to walk along a branch, short fast flicks to jump toward a
// branch (so that the web crosses a flight path, or back along a web through a stuck fly), and
// taps on the result screens' buttons and, when it has made no progress for a long time, on the
// HUD's restart control. It plays by the same rules and timings as a finger: everything it does
// reaches the game through the touch and swipe services.
//
// It also keeps the record of each level it played (won or lost, game seconds, flies caught,
// webs laid, restarts) and reports each level event as one line to a sink.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/pointer.h"
#include "game/autoplay/ray_memo.h"
#include "game/autoplay/skill.h"
#include "game/autoplay/soft_lock.h"

namespace sg {
class Collider;
class Engine;
class Scene;
class SplinePath;
class Button;
class BoxCollider;
}  // namespace sg

namespace silkgrove {

class GameManager;
class PL_Main;
class TreeManager;
class TreePart;
class SpiderWebManager;
class FlyingObjectManager;
class LostLevelButton;

// What the autoplayer saw of one level it played.
struct AutoplayLevelRecord {
    int level = 0;        // the stored level number while it was played
    int buildIndex = -1;  // the scene's build index
    std::string scene;
    bool won = false;
    bool lost = false;
    double seconds = 0;  // game seconds from the level's first frame to its end
    int fliesCaught = 0;
    int websLaid = 0;
    int restarts = 0;  // restart controls the autoplayer pressed in this level
};

class Autoplayer : public sg::PointerSource {
public:
    Autoplayer();

    void Poll(sg::Engine& engine, float deltaTime, sg::PointerFrame& out) override;

    // Receives one line per level event ("level 3 begin", "level 3 won in 41.20 s", ...).
    // Called only when something happened, never per frame.
    void SetEventSink(std::function<void(const std::string&)> sink) { eventSink = std::move(sink); }
    // Seconds of game time without a grown part after which the autoplayer gives the level up
    // through the HUD's restart control (when the level has one).
    void SetRestartAfter(float seconds) { restartAfter = seconds; }
    // How well it plays, and the seed of its slips (the run's seed, for a repeatable run).
    void SetSkill(const Skill& s, std::uint64_t seed) {
        skill = s;
        dice = SkillDice(seed);
    }
    const Skill& PlayerSkill() const { return skill; }

    // The levels played so far, the current one last (while it runs, neither won nor lost).
    const std::vector<AutoplayLevelRecord>& Records() const { return records; }
    // The stuck games it met (the current level's last); each is also reported to the sink.
    const std::vector<SoftLock>& SoftLocks() const { return softLocks; }
    // Levels that ended (won or lost).
    int FinishedLevels() const { return finished; }
    int WonLevels() const { return wonLevels; }

    // One summary line of a record: "level 3  won   41.20 s  flies 2  webs 5  restarts 0".
    static std::string SummaryLine(const AutoplayLevelRecord& record);

    // Screen pixels: the joystick's radius and the swipe's length over its full window, as the
    // touch and swipe services measure them on this screen.
    static float JoystickRadius(const sg::Engine& engine);
    static float SwipeWindowPixels(const sg::Engine& engine);

    // The part of the tree the spider can stand on: a box of the layer "Tree", flattened into the
    // tree's plane (an axis with a half-length, and a half-width across it), world units.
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

private:
    struct Finger {
        bool down = false;
        sg::Vector2 pos;
        sg::Vector2 start;
        // The held frames of this touch, as the swipe service records them.
        std::vector<sg::Vector2> held;
        std::vector<float> heldTime;
    };
    enum class Mode { Idle, Walking, Gesture };
    // A jump the autoplayer intends: stand at `from`, flick along `dir`.
    struct JumpPlan {
        bool valid = false;
        sg::Vector2 from;
        sg::Vector2 dir;
        sg::Vector2 landing;
        float cost = 0;
        const Walkable* area = nullptr;  // the part to jump from
    };

    // An aim PlanWebJump weighs: what its web could score at most, its place in the order of
    // weighing, the walk to its start.
    struct WebAim {
        float bound = 0;
        int order = 0;
        float walk = 0;
        sg::Vector2 from;
        sg::Vector2 dir;
        const Walkable* area = nullptr;  // the part `from` lies on
    };
    // A start PlanJumpThrough weighs: its cost, its place in the order of weighing, the point
    // and its part.
    struct FlyAim {
        float cost = 0;
        int order = 0;
        sg::Vector2 from;
        const Walkable* area = nullptr;
    };

    void FindLevel(sg::Engine& engine);
    void Observe(sg::Engine& engine);
    void Decide(sg::Engine& engine);
    void Play(sg::Engine& engine);
    // False when it did not press it this time (still reacting, or the tap went beside it).
    bool PressButton(sg::Engine& engine, sg::Button* button);
    sg::Button* FindResultButton(sg::Engine& engine) const;
    sg::Button* FindRestartButton(sg::Engine& engine) const;

    // Movement.
    void WalkToward(sg::Engine& engine, sg::Vector2 goal);
    void StopWalking(sg::Engine& engine);
    bool NavigateTo(sg::Engine& engine, sg::Vector2 goal, const Walkable* goalArea);
    void Flick(sg::Engine& engine, sg::Vector2 dir);
    // The player's reaction: false until the moment it has decided on a new move has passed.
    bool Reacted(const sg::Engine& engine);
    // The player lets the spider walk on past the point it meant to stop at (a late swipe).
    bool WalksOnLate(const sg::Engine& engine);
    void Tap(sg::Vector2 pixel);

    // Geometry.
    void CollectWalkables(sg::Engine& engine);
    void CollectPaths(sg::Engine& engine);
    const Walkable* WalkableAt(sg::Vector2 p) const;
    static bool Touching(const Walkable& a, const Walkable& b);
    // Touching for two of `walkables`, worked out once per look at the level.
    bool Touches(const Walkable& a, const Walkable& b) const;
    // The indices of the parts the spider can walk to from `here` (itself first), nearest steps
    // first; valid until the next call.
    const std::vector<std::size_t>& WalkableFrom(const Walkable& here) const;
    // The jump the game would make from `from` along `dir` (the aim's direction as the game
    // takes it, flattened in the tutorial): false when the aim hits no part. The spider must
    // also land over the tree (OverTree), or it could aim no further from there; the planners
    // ask that last, as it costs a second ray.
    sg::Vector2 AimDirection(sg::Vector2 dir) const;
    bool Aim(sg::Engine& engine, sg::Vector2 from, sg::Vector2 dir, sg::Vector2& landing,
             float& length) const;
    bool OverTree(sg::Engine& engine, sg::Vector2 landing) const;
    // A digest of what the aims' rays can hit; the rays' results are kept while it stays.
    std::uint64_t TreeSignature(sg::Engine& engine);
    void KeepSync(sg::Engine& engine) const;
    JumpPlan PlanJumpTo(sg::Engine& engine, const Walkable& area, sg::Vector2 goal) const;
    // A jump through `point` (a stuck fly): from the spider's part or one touching it, or, with
    // `far`, from any part it can walk to.
    JumpPlan PlanJumpThrough(sg::Engine& engine, sg::Vector2 point, bool far) const;
    // The web that guards the flight paths best: laid from the spider's part (`from` 0), from the
    // parts touching it (1), or from the parts further on it can walk to (2).
    JumpPlan PlanWebJump(sg::Engine& engine, int from) const;
    float WebCoverage(sg::Vector2 a, sg::Vector2 b, int path) const;
    // Whether segment ab comes within `margin` of the box around a path.
    bool NearPathBox(sg::Vector2 a, sg::Vector2 b, int path, float margin) const;
    // No web laid by a jump from `from` along `dir` scores more than this in PlanWebJump.
    float ScoreBound(sg::Vector2 from, sg::Vector2 dir) const;
    bool PathCovered(int path) const;

    // The pointer.
    void Queue(bool down, sg::Vector2 p);
    sg::Vector2 SafePoint(const sg::Engine& engine) const;
    // The swipe service would see no swipe if the finger were lifted at `p` now.
    bool ReleaseIsQuiet(const sg::Engine& engine, sg::Vector2 p) const;

    void Event(const std::string& line);
    // What the player is after this look, for the report of a stuck game.
    void Goal(const char* format, ...);
    void WatchForSoftLock(sg::Engine& engine);
    // Gives the level up through the HUD's restart control (`why` is added to the event line);
    // true when this look went into it.
    bool GiveUp(sg::Engine& engine, const char* why);
    void ReportSoftLock(sg::Engine& engine);
    void BeginRecord(sg::Engine& engine);
    void EndRecord(sg::Engine& engine, bool won);

    // The level being played.
    sg::Scene* scene = nullptr;
    sg::Ref<GameManager> game;
    sg::Ref<PL_Main> spider;
    sg::Ref<TreeManager> tree;
    sg::Ref<SpiderWebManager> webs;
    sg::Ref<FlyingObjectManager> flies;
    bool hasTutorial2 = false;
    int treeMask = 0;
    int lastStatus = -1;

    // What it sees.
    sg::Vector2 body;
    float bodyZ = 0;
    bool carrying = false;
    bool jumping = false;
    int grownParts = 0;
    std::size_t webCount = 0;
    std::vector<Walkable> walkables;
    std::vector<std::vector<sg::Vector2>> paths;
    std::vector<std::pair<sg::Vector2, sg::Vector2>> pathBoxes;  // each path's lowest and highest corner
    std::vector<std::pair<sg::Vector2, sg::Vector2>> webLines;
    // Whether a web guards each path (worked out once per decision).
    std::vector<bool> pathCovered;
    // Scratch lists of the scene's look-ups, kept between decisions (grow once, then reused).
    std::vector<sg::BoxCollider*> boxScratch;
    mutable std::vector<sg::Button*> buttonScratch;
    std::vector<std::size_t> routeFrom;
    std::vector<std::size_t> routeQueue;
    mutable std::vector<LostLevelButton*> restartScratch;
    mutable std::vector<WebAim> webAims;
    std::vector<sg::Collider*> colliderScratch;
    std::uint64_t treeSignature = 0;
    mutable RayMemo aimMemo{8192};
    mutable RayMemo probeMemo{2048};
    mutable bool syncedThisLook = false;
    mutable std::vector<FlyAim> flyAims;
    mutable std::vector<std::size_t> reach;
    mutable std::vector<char> reached;
    mutable std::vector<char> touch;  // walkables.size() squared
    mutable std::size_t touchSize = 0;

    // What it does.
    Finger finger;
    std::vector<sg::PointerFrame> queue;
    std::size_t queueNext = 0;
    sg::PointerFrame current;
    Mode mode = Mode::Idle;
    sg::Vector2 walkGoal;
    double walkSince = 0;
    sg::Vector2 walkCheckPos;
    double walkCheckTime = 0;
    double waitUntil = 0;
    double nextThink = 0;
    double lastProgress = 0;
    double levelStart = 0;
    double endedAt = -1;
    int restartsHere = 0;
    bool restartPending = false;
    int stalls = 0;

    SoftLockWatch lockWatch;
    std::vector<SoftLock> softLocks;
    bool jumpedSinceLook = false;
    bool grewSinceLook = false;
    bool waitingLast = false;  // the last look found nothing to do but wait
    char goal[256] = {};       // what this look is after
    char lastGoal[256] = {};   // what the last look that was after anything was after
    double noWebSince = -1;    // game seconds: since when it finds no web to lay
    double offTreeSince = 0;   // game seconds: since when the spider stands off the tree, unmoved
    sg::Vector2 offTreeAt;
    std::size_t goalLength = 0;
    Skill skill;
    SkillDice dice;
    double reactAt = -1;    // unscaled seconds: when the move decided on is made
    double lateUntil = -1;  // unscaled seconds: until when a late player walks on
    float walkDrift = 0;    // degrees: the joystick's drift off the direction meant, this walk

    // SG_AUTOPLAY_TRACE set: what it sees and plans, on stderr.
    const bool trace;
    float restartAfter = 150.0f;
    std::function<void(const std::string&)> eventSink;
    std::vector<AutoplayLevelRecord> records;
    int finished = 0;
    int wonLevels = 0;
};

}  // namespace silkgrove
