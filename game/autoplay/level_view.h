#pragma once
// What the built-in player reads of the level it plays: the level's services, the spider and
// where it stands, the parts of the tree it can stand on, the flight paths and the webs, the
// stuck flies and the growth zones on show, and the authored values that say how the game
// measures a finger and spreads the flies around their paths.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/autoplay/walk_graph.h"

namespace sg {
class BoxCollider;
class Collider;
class Engine;
class Scene;
}  // namespace sg

namespace silkgrove {

class GameManager;
class PL_Main;
class TreeManager;
class SpiderWebManager;
class FlyingObjectManager;

struct LevelView {
    // Fractions of the screen: the joystick's radius (of its width) and a swipe's length over its
    // whole window (of its height), and that window, seconds. The touch and swipe services keep
    // these to themselves and no level authors them: these are the values they hold.
    static constexpr float kJoystickWidthCoefficient = 0.3f;
    static constexpr float kSwipeHeightCoefficient = 0.15f;
    static constexpr float kSwipeWindow = 0.75f;

    LevelView();

    // Looks the level's services up again when the scene changed; true when it did (a new level,
    // or none).
    bool Find(sg::Engine& engine);
    // The spider this frame. Returns what began since the last call.
    struct Change {
        bool caught = false;  // it took a fly
        bool jumped = false;  // a jump began
        bool grew = false;    // a part grew
    };
    Change Observe();
    // The parts it can stand on and the webs, for this look at the level.
    void CollectWalkables(sg::Engine& engine);
    // A digest of what the aims' rays can hit.
    std::uint64_t TreeSignature(sg::Engine& engine);

    bool CanAim() const;
    bool CanWalk() const;
    // The tutorial's aim drops a swipe's vertical part.
    bool FlatAim() const;
    // Where the flies hanging in webs are, the nearest to the spider first (`out` is cleared).
    void StuckFlies(std::vector<sg::Vector2>& out) const;
    // The nearest point the spider can stand on inside a growth zone on show.
    const Walkable* ZoneGoal(sg::Vector2& goal) const;
    // The name of the tree part a walkable belongs to, for the trace and the reports.
    static const char* PartName(const Walkable& w);

    // The level.
    sg::Scene* scene = nullptr;
    sg::Ref<GameManager> game;
    sg::Ref<PL_Main> spider;
    sg::Ref<TreeManager> tree;
    sg::Ref<SpiderWebManager> webs;
    sg::Ref<FlyingObjectManager> flies;
    int treeMask = 0;
    // World units: half the spread of a fly's track around its path (the spawner's, as authored).
    float trackSpread = 0;

    // What it sees.
    sg::Vector2 body;
    bool carrying = false;
    bool jumping = false;
    int grownParts = -1;
    std::vector<Walkable> walkables;
    std::vector<std::vector<sg::Vector2>> paths;
    std::vector<std::pair<sg::Vector2, sg::Vector2>> pathBoxes;  // each path's lowest and highest corner
    std::vector<std::pair<sg::Vector2, sg::Vector2>> webLines;

private:
    void CollectPaths(sg::Engine& engine);
    // Scratch lists of the scene's look-ups (grow once, then reused).
    std::vector<sg::BoxCollider*> boxScratch;
    std::vector<sg::Collider*> colliderScratch;
};

}  // namespace silkgrove
