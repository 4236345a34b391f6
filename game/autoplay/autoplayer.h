#pragma once
// The built-in player. It is a pointer source: each frame it looks at the level (LevelView: the
// spider and where it stands, the tree's parts and the growth zones on show, the flies and
// whether they hang in a web, the webs, the flight paths) and moves one finger (Finger) the way a
// person would: a tap to begin, joystick drags to walk along a branch (WalkGraph), short fast
// flicks to jump toward a branch (JumpPlanner: so that the web crosses a flight path, or back
// along a web through a stuck fly), and taps on the result screens' buttons and, when it has made
// no progress for a long time, on the HUD's restart control. It plays by the same rules and
// timings as a finger: everything it does reaches the game through the touch and swipe services.
// What it is after on each look is an ordered list of goals; the first that acts ends the look.
//
// It also keeps the record of each level it played (won or lost, game seconds, flies caught,
// webs laid, restarts), watches for a stuck game (SoftLockWatch) and reports each level event as
// one line to a sink.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/pointer.h"
#include "game/autoplay/finger.h"
#include "game/autoplay/jump_planner.h"
#include "game/autoplay/level_view.h"
#include "game/autoplay/skill.h"
#include "game/autoplay/soft_lock.h"
#include "game/autoplay/walk_graph.h"

namespace sg {
class Button;
class Engine;
}  // namespace sg

namespace silkgrove {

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
    void SetSkill(const Skill& s, std::uint64_t seed) { finger.SetSkill(s, seed); }
    const Skill& PlayerSkill() const { return finger.PlayerSkill(); }

    // The levels played so far, the current one last (while it runs, neither won nor lost).
    const std::vector<AutoplayLevelRecord>& Records() const { return records; }
    // The stuck games it met; each is also reported to the sink.
    const std::vector<SoftLock>& SoftLocks() const { return softLocks; }
    // Levels that ended (won or lost).
    int FinishedLevels() const { return finished; }
    int WonLevels() const { return wonLevels; }

    // One summary line of a record: "level 3  won   41.20 s  flies 2  webs 5  restarts 0".
    static std::string SummaryLine(const AutoplayLevelRecord& record);

private:
    // One goal of a look at the level in play: true when it acted (the look ends there).
    using GoalStep = bool (Autoplayer::*)(sg::Engine&);

    void Decide(sg::Engine& engine);
    void Play(sg::Engine& engine);
    // The goals, in the order they are weighed.
    bool GiveUpWhenStuckLong(sg::Engine& engine);
    bool LetTheJumpRun(sg::Engine& engine);
    bool DropAWalkWithoutHeadway(sg::Engine& engine);
    bool GetBackOntoTheTree(sg::Engine& engine);
    bool FollowTheLesson(sg::Engine& engine);
    bool CarryTheFlyToAZone(sg::Engine& engine);
    bool FetchAStuckFly(sg::Engine& engine);
    bool LayAWeb(sg::Engine& engine);
    bool Wait(sg::Engine& engine);

    // Walks (over touching parts, or by a jump) toward `goal` on `goalArea`; false when no walk
    // or jump leads there.
    bool NavigateTo(sg::Engine& engine, sg::Vector2 goal, const Walkable* goalArea);
    // Walks to a jump's start, stops there and swipes (then looks again `pause` seconds later).
    void Carry(sg::Engine& engine, const JumpPlan& plan, double pause);
    // Gives the level up through the HUD's restart control (`why` is added to the event line);
    // true when this look went into it.
    bool GiveUp(sg::Engine& engine, const char* why);
    // False when it did not press it this time (still reacting, or the tap went beside it).
    bool PressButton(sg::Engine& engine, sg::Button* button);
    sg::Button* FindResultButton(sg::Engine& engine);
    sg::Button* FindRestartButton(sg::Engine& engine);

    void Event(const std::string& line);
    void BeginRecord(sg::Engine& engine);
    void EndRecord(sg::Engine& engine, bool won);
    // What the player is after this look, for the report of a stuck game.
    void Goal(const char* format, ...);
    void WatchForSoftLock(sg::Engine& engine);
    void ReportSoftLock(sg::Engine& engine);
    void Trace(double now);

    LevelView view;
    WalkGraph graph;
    JumpPlanner::Cache planCache;
    JumpPlanner planner{planCache};
    Finger finger;
    int lastStatus = -1;

    // This look.
    bool canAim = false;
    bool canWalk = false;
    bool lessonJump = false;
    bool allGuarded = false;
    const Walkable* here = nullptr;

    double waitUntil = 0;
    double nextThink = 0;
    double lastProgress = 0;
    double levelStart = 0;
    double endedAt = -1;
    int restartsHere = 0;
    bool restartPending = false;
    double noWebSince = -1;   // game seconds: since when it finds no web to lay
    double offTreeSince = 0;  // game seconds: since when the spider stands off the tree, unmoved
    sg::Vector2 offTreeAt;

    SoftLockWatch lockWatch;
    std::vector<SoftLock> softLocks;
    bool jumpedSinceLook = false;
    bool grewSinceLook = false;
    bool waitingLast = false;  // the last look found nothing to do but wait
    char goal[256] = {};       // what this look is after
    std::size_t goalLength = 0;
    char lastGoal[256] = {};  // what the last look that was after anything was after

    // SG_AUTOPLAY_TRACE set: what it sees and plans, on stderr.
    const bool trace;
    float restartAfter = 150.0f;
    std::function<void(const std::string&)> eventSink;
    std::vector<AutoplayLevelRecord> records;
    int finished = 0;
    int wonLevels = 0;
    std::vector<sg::Button*> buttonScratch;
    std::vector<LostLevelButton*> restartScratch;
    std::vector<sg::Vector2> stuckFlies;
};

}  // namespace silkgrove
