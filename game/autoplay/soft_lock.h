#pragma once
// Watches a level in play for a stuck game: for kLimit seconds of game time the player's input
// had no effect (the spider neither moved over the tree nor jumped) and nothing grew. Time the
// player spends waiting with nothing to do (every flight path guarded, no fly to fetch) is no
// part of it. Pure: it is told what the player saw at each look.
#include <string>

#include "engine/core/math.h"

namespace silkgrove {

class SoftLockWatch {
public:
    static constexpr double kLimit = 20.0;
    // How far the spider must get from where it stood for a move to count, world units.
    static constexpr float kMove = 0.25f;

    struct Look {
        double now = 0;
        sg::Vector2 body;
        bool overTree = true;  // the spider stands on or beside a part (a run into the air is no move)
        bool jumped = false;   // a jump began since the last look
        bool grew = false;     // a part grew since the last look
        bool waiting = false;  // the player has nothing to do but wait
    };

    // A level begins (or play resumes after a pause the player could not act in).
    void Reset(double now, sg::Vector2 body) {
        since = now;
        at = body;
    }
    // True when the game has been stuck for kLimit seconds; the watch then starts again.
    bool Stuck(const Look& look) {
        if (look.jumped || look.grew || look.waiting ||
            (look.overTree && sg::Vector2::Distance(look.body, at) >= kMove)) {
            Reset(look.now, look.body);
            return false;
        }
        if (look.now - since < kLimit) return false;
        Reset(look.now, look.body);
        return true;
    }
    double Since() const { return since; }

private:
    double since = 0;
    sg::Vector2 at;
};

// What the player reports of a stuck game.
struct SoftLock {
    int level = 0;
    double seconds = 0;  // game seconds into the level
    sg::Vector2 body;
    std::string where;  // the part the spider stood on, or how far off the tree it was
    std::string why;    // why it could not act
    std::string Line() const;
};

}  // namespace silkgrove
