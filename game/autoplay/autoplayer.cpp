/*
 * Turns what is seen of the running level into finger gestures and a log of how each level went.
 * Poll lets the finger play out its queued frames and asks Decide for something new once the queue
 * is empty, so a gesture runs to its end before the next decision. Decide refreshes the view,
 * updates the current record and branches on the game's status: tap to begin, press a result
 * button, or hand over to Play. Jumps and growth gather in flags, and Goal builds a text, until
 * WatchForSoftLock consumes both.
 */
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
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "foundation/data/data_main_manager.h"
#include "foundation/scenes/scene_load_button.h"
#include "foundation/scenes/scene_load_button_int.h"
#include "game/flow/game_manager.h"
#include "game/flow/lost_level_button.h"
#include "game/spider/pl_check_jump.h"
#include "game/spider/pl_control.h"
#include "game/spider/pl_main.h"
#include "game/spider/pl_move.h"

namespace silkgrove {

using sg::Vector2;
using sg::Vector3;

// Tracing is on whenever the variable exists, even with an empty value.
Autoplayer::Autoplayer() : trace(std::getenv("SG_AUTOPLAY_TRACE") != nullptr) {
    // Grow once, then reused.
    buttonScratch.reserve(64);
    restartScratch.reserve(8);
    stuckFlies.reserve(64);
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

void Autoplayer::Poll(sg::Engine& engine, float deltaTime, sg::PointerFrame& out) {
    (void)deltaTime;
    // Whatever Decide queues starts playing in the Poll call just below, in the same frame, one
    // entry per frame.
    if (finger.TakeTurn()) Decide(engine);
    finger.Poll(engine, out);
}

void Autoplayer::BeginRecord(sg::Engine& engine) {
    AutoplayLevelRecord r;
    // Stays 0 when the scene has no DataMainManager to ask.
    int level = 0;
    if (auto* store = engine.FindObjectOfType<Foundation::DataMainManager>())
        level = store->GetDataMainInt(Foundation::DataMainPeremen::nLevel, 0);
    r.level = level;
    r.buildIndex = view.scene ? view.scene->buildIndex() : -1;
    r.scene = view.scene ? view.scene->name() : std::string();
    // A level played again after a restart carries the restarts over.
    if (!records.empty() && records.back().lost && records.back().level == level)
        r.restarts = restartsHere;
    else
        restartsHere = 0;
    // Pushed after the comparison above, which needs back() to be the previous level's record.
    records.push_back(r);
    levelStart = engine.time().time;
    lastProgress = levelStart;
    lockWatch.Reset(levelStart, view.body);
    offTreeSince = levelStart;
    noWebSince = -1;
    // Cleared so that a stuck game in this level is not explained by a goal from the one before.
    lastGoal[0] = '\0';
}

// Closes the current record once: a record already won or lost is left alone, so `finished`, which
// RunAutoplay counts, rises by one per record at most.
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

void Autoplayer::Decide(sg::Engine& engine) {
    if (view.Find(engine)) {
        // Makes the first status seen in the new scene count as a change below.
        lastStatus = -1;
        planCache.Clear();
        if (view.game) {
            // Clear empties the queue but leaves a pressed finger pressed; the status cases below
            // lift it before they tap.
            finger.Clear();
            endedAt = -1;
            restartPending = false;
            waitUntil = engine.time().time + 0.3;
            BeginRecord(engine);
        }
    }
    GameManager* gm = view.game.get();
    if (!gm) {
        // With an empty queue Finger::Poll repeats the last state, so a finger left down would
        // stay down for as long as there is no game.
        if (finger.down) finger.Lift();
        return;
    }
    const LevelView::Change change = view.Observe();
    if (!records.empty()) {
        if (change.caught) ++records.back().fliesCaught;
        if (change.jumped) ++records.back().websLaid;
    }
    // Kept until WatchForSoftLock clears it: Decide can run on several frames between two calls of
    // Play, and a jump seen on one of them would otherwise be lost.
    jumpedSinceLook = jumpedSinceLook || change.jumped;
    if (change.grew) {
        lastProgress = engine.time().time;
        grewSinceLook = true;
    }
    const int status = static_cast<int>(gm->statusGame);
    if (status != lastStatus) {
        // Announces play when it is entered from no status (-1) or from the status numbered 0; a
        // return to Game from a higher number adds no second line.
        if (gm->statusGame == GameManager::StatusGame::Game && lastStatus <= 0 && !records.empty()) {
            char line[96];
            std::snprintf(line, sizeof line, "level %d begin (scene %s)", records.back().level,
                          records.back().scene.c_str());
            Event(line);
        }
        // The watch starts over at each status change, so time spent in one status does not count
        // toward being stuck in the next.
        lockWatch.Reset(engine.time().time, view.body);
        if (gm->statusGame == GameManager::StatusGame::Win) EndRecord(engine, true);
        if (gm->statusGame == GameManager::StatusGame::Lost) EndRecord(engine, false);
        lastStatus = status;
    }
    const double now = engine.time().time;
    switch (gm->statusGame) {
        case GameManager::StatusGame::beginScena:
            if (finger.down) {
                finger.Lift();
                return;
            }
            if (now < waitUntil) return;
            // A level with the full tutorial begins by itself; any other waits for a touch.
            if (view.FlatAim()) return;
            if (!finger.Reacted(engine)) return;
            finger.Tap(Finger::SafePoint(engine));
            waitUntil = now + 0.5;
            return;
        case GameManager::StatusGame::Win:
        case GameManager::StatusGame::Lost: {
            if (finger.down) {
                finger.Lift();
                return;
            }
            // Measured in unscaled time, so a slowed game does not delay the press. endedAt also
            // moves on when PressButton returns false, which puts the next try at least 1.5 s
            // later.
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
    nextThink = now + 0.1;
    Play(engine);
}

// Works over several looks: the first stops a walk, a later one presses the button. It returns
// false, leaving the look to other goals, when a restart is already pending or no restart button
// can be reached. `why` is appended as is, so the caller supplies any separator.
bool Autoplayer::GiveUp(sg::Engine& engine, const char* why) {
    if (restartPending) return false;
    sg::Button* b = FindRestartButton(engine);
    if (!b) return false;
    if (finger.down) {
        finger.StopWalking(engine);
        return true;
    }
    // Still reacting or tapped beside: the look is used up, but no restart is counted and a later
    // look tries again.
    if (!PressButton(engine, b)) return true;
    // Holds until a new scene with a game is found, so one press is not followed by a second while
    // the level reloads.
    restartPending = true;
    ++restartsHere;
    if (!records.empty()) records.back().restarts = restartsHere;
    Event("level " + std::to_string(records.empty() ? 0 : records.back().level) + " restart" + why);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Stuck games

void Autoplayer::Goal(const char* format, ...) {
    if (goalLength + 1 >= sizeof goal) return;
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(goal + goalLength, sizeof goal - goalLength, format, args);
    va_end(args);
    // vsnprintf returns the length it wanted, not what fitted. With 250 characters held and 20
    // more wanted, 5 are written and the length is capped at 255, the terminator's place; further
    // calls then return at once.
    if (n > 0) goalLength = std::min(sizeof goal - 1, goalLength + static_cast<std::size_t>(n));
}

void Autoplayer::WatchForSoftLock(sg::Engine& engine) {
    // Beside a part (within its rails) counts as over the tree; a run into the air does not.
    bool overTree = false;
    for (const Walkable& w : view.walkables) overTree = overTree || w.Contains(view.body, -0.6f);
    SoftLockWatch::Look look;
    look.now = engine.time().time;
    look.body = view.body;
    look.overTree = overTree;
    look.jumped = jumpedSinceLook;
    look.grew = grewSinceLook;
    look.waiting = waitingLast;
    // Copied before the check because ReportSoftLock reads lastGoal. A look that set no goal keeps
    // the older text; the + 1 takes the terminator along.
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
    lock.body = view.body;
    char text[160];
    if (const Walkable* on = graph.At(view.body)) {
        std::snprintf(text, sizeof text, "on %s", LevelView::PartName(*on));
    } else {
        const Walkable* nearest = nullptr;
        float distance = std::numeric_limits<float>::max();
        // Distance counts from the part's edge, not its axis: 1.5 from the axis of a part with
        // half width 0.4 gives 1.10. Inside the width it is negative and is printed as 0.00.
        for (const Walkable& w : view.walkables)
            if (const float d = Vector2::Distance(w.ClosestOnAxis(view.body), view.body) - w.halfWidth;
                d < distance) {
                distance = d;
                nearest = &w;
            }
        if (nearest)
            std::snprintf(text, sizeof text, "off the tree, %.2f beside %s (where no aim or swipe starts)",
                          std::max(0.0f, distance), LevelView::PartName(*nearest));
        else
            std::snprintf(text, sizeof text, "with no part of the tree to stand on");
    }
    lock.where = text;
    std::string why;
    if (PL_Main* pl = view.spider.get()) {
        // A missing component counts as off, just like a disabled one. With walking and aiming off
        // the text becomes "walking is off, aiming is off; " followed by the last goal.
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
    // The growth of this list is what makes RunAutoplay stop.
    softLocks.push_back(lock);
    Event(lock.Line());
}

// ---------------------------------------------------------------------------------------------
// Buttons

namespace {
// Corners 0 and 2 are taken as opposite ones: (10, 20) and (50, 40) give (30, 30).
Vector2 Centre(const Vector3 (&corners)[4]) {
    return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
}

// Climbs the parents because the topmost hit may be a child of the button, such as its label.
bool OnAButton(sg::Engine& engine, Vector2 pixel) {
    sg::EventSystem* events = sg::EventSystem::Current(engine);
    sg::GameObject* hit = events ? events->RaycastTop(pixel) : nullptr;
    for (sg::Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
        if (t->gameObject()->GetComponent<sg::Button>()) return true;
    return false;
}

// A button counts only if the topmost hit at its centre is the button itself or something below it
// in the hierarchy, so one covered by another element is passed over.
bool Reachable(sg::Engine& engine, sg::Button* b) {
    if (!b->IsInteractable()) return false;
    auto* rect = dynamic_cast<sg::RectTransform*>(b->transform());
    if (!rect) return false;
    Vector3 corners[4];
    rect->GetWorldCorners(corners);
    sg::EventSystem* events = sg::EventSystem::Current(engine);
    if (!events) return false;
    sg::GameObject* hit = events->RaycastTop(Centre(corners));
    return hit && (hit == b->gameObject() || hit->transform()->IsChildOf(b->transform()));
}
}  // namespace

// True means the press is queued, not yet delivered: it plays over the next three polls. A player
// that is not perfect first waits out its reaction time and may then miss.
bool Autoplayer::PressButton(sg::Engine& engine, sg::Button* button) {
    auto* rect = dynamic_cast<sg::RectTransform*>(button->transform());
    if (!rect) return false;
    Vector3 corners[4];
    rect->GetWorldCorners(corners);
    const Vector2 centre = Centre(corners);
    if (!finger.Reacted(engine)) return false;
    const Skill& skill = finger.PlayerSkill();
    if (!skill.Perfect() && finger.Dice().Chance(skill.wrongTapChance)) {
        // Beside the button, where nothing answers: the next try hits it.
        const Vector2 half(0.5f * std::fabs(corners[2].x - corners[0].x),
                           0.5f * std::fabs(corners[2].y - corners[0].y));
        const float margin = 0.04f * static_cast<float>(engine.screenWidth);
        const Vector2 way = finger.Dice().Turn(Vector2(1, 0), 180);
        // For a 200 x 80 button on a screen 1000 wide, half is (100, 40) and margin 40, so
        // straight right lands 140 from the centre.
        const Vector2 beside = centre + Vector2(way.x * (half.x + margin), way.y * (half.y + margin));
        // Diagonals can still land on the button: on a 200 x 200 one, 45 degrees gives 0.707 * 140
        // = 99, inside the half width of 100. Then no tap is made, but the try still counts as
        // missed.
        if (!OnAButton(engine, beside)) finger.Tap(beside);
        return false;
    }
    finger.Queue(true, centre);
    finger.Queue(true, centre);
    finger.Queue(false, centre);
    return true;
}

// Returns the first match that can be pressed, or null while none can, in which case Decide looks
// again on a later frame.
sg::Button* Autoplayer::FindResultButton(sg::Engine& engine) {
    buttonScratch.clear();
    engine.FindObjectsOfType(buttonScratch);
    // The result screens' buttons load a scene; the HUD's controls (restart, sound) do not.
    for (sg::Button* b : buttonScratch) {
        const sg::GameObject* go = b->gameObject();
        if (!go->GetComponent<Foundation::SceneLoadButton>() &&
            !go->GetComponent<Foundation::SceneLoadButton_int>())
            continue;
        if (Reachable(engine, b)) return b;
    }
    return nullptr;
}

// The Button must sit on the same object as the LostLevelButton; null makes GiveUp return false.
sg::Button* Autoplayer::FindRestartButton(sg::Engine& engine) {
    restartScratch.clear();
    engine.FindObjectsOfType(restartScratch);
    for (LostLevelButton* c : restartScratch)
        if (sg::Button* b = c->gameObject()->GetComponent<sg::Button>())
            if (Reachable(engine, b)) return b;
    return nullptr;
}

}  // namespace silkgrove
