#pragma once
// Where the spider can jump from and to, by the rules of the game's aim: a ray in the aiming
// plane from the spider along the swipe, landing a little beyond the part it hits, and the
// on-tree probe at the landing point. It plans a jump to a part, a jump through a point (a stuck
// fly) and the web that guards the flight paths best, and keeps what the rays found in an
// explicit cache while nothing they can hit has moved.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "game/autoplay/level_view.h"
#include "game/autoplay/ray_memo.h"
#include "game/autoplay/walk_graph.h"

namespace sg {
class Engine;
}

namespace silkgrove {

// A jump the player intends: stand at `from`, swipe along `dir`.
struct JumpPlan {
    bool valid = false;
    sg::Vector2 from;
    sg::Vector2 dir;
    sg::Vector2 landing;
    float cost = 0;
    const Walkable* area = nullptr;  // the part to jump from
};

class JumpPlanner {
public:
    // Where a web may be laid from, in the order the player weighs them.
    enum class From { Here, Touching, Further };

    // What the planner keeps between its questions.
    struct Cache {
        // Aims keyed by the part and the fraction along it they start from and aim at (aims from
        // where the spider stands: by the exact point and direction), and landing probes.
        RayMemo aims{8192};
        RayMemo fromBody{8192};
        RayMemo probes{2048};
        // Score bounds of web aims, keyed the same way (`hit`: the aim was cast and `length` is
        // its exact score); valid while the guarded paths stay.
        RayMemo bounds{8192};
        RayMemo bodyBounds{1024};
        std::uint64_t signature = 0;
        std::uint64_t guarded = ~0ULL;
        bool synced = false;  // this look has synced the physics world
        // A web plan from the spider's part ran out of a look's aims: until the rest are cast,
        // the aims from where the spider stands are left out.
        bool bodiesLater = false;
        void Clear();
    };

    explicit JumpPlanner(Cache& cache) : cache(cache) {
        webAims.reserve(4096);
        flyAims.reserve(256);
        pathCovered.reserve(16);
    }

    // New aims from a part's fractions a look may cast. They are kept across looks, so a web
    // plan that needs more (after the tree changed, say) is finished over the next frames and
    // no frame stalls on it; aims from where the spider stands are always cast.
    static constexpr int kKeyedAimsPerLook = 50;
    // New score bounds of aims from a part's fractions a look may work out (the same way: kept
    // across looks, the rest at the next frame).
    static constexpr int kBoundsPerLook = 400;

    // A new look at the level: the rays are cast again once anything they can hit has changed.
    void BeginLook(sg::Engine& engine, LevelView& view, WalkGraph& graph);
    // Whether any web guards each path; true when every path is guarded.
    bool GuardedPaths();
    const std::vector<bool>& Guarded() const { return pathCovered; }

    // The jump the game would make from `from` along `dir`: false when the aim hits no part.
    bool Aim(sg::Vector2 from, sg::Vector2 dir, sg::Vector2& landing, float& length);
    // The on-tree probe at `p` (where a swipe can start and a landing holds).
    bool OverTree(sg::Vector2 p);

    // The cheapest jump that lands on `area`, near `goal`. Its aims from the part's fractions
    // count against the look's aims: see Incomplete.
    JumpPlan JumpTo(const Walkable& area, sg::Vector2 goal);
    // A jump through `point` (a stuck fly): from the spider's part or one touching it, or, with
    // `far`, from any part it can walk to.
    JumpPlan JumpThrough(sg::Vector2 point, bool far);
    JumpPlan WebJump(From from);
    // The last web plan (or a jump to a part) ran out of this look's aims: it is not valid, and
    // the player should look again at the next frame.
    bool Incomplete() const { return incomplete; }

    // How much of a fly's track band web ab spans on its shorter side where it crosses path
    // `path`, scaled so that the whole band scores 2.5 (0: it does not cross it).
    float WebCoverage(sg::Vector2 a, sg::Vector2 b, int path) const;

private:
    struct WebAim {
        float bound = 0;
        int order = 0;
        float walk = 0;
        sg::Vector2 from;
        sg::Vector2 dir;
        const Walkable* area = nullptr;
        std::uint32_t key[4] = {};  // part and fraction of its start and of its target
    };
    struct FlyAim {
        float cost = 0;
        int order = 0;
        sg::Vector2 from;
        const Walkable* area = nullptr;
    };

    sg::Vector2 AimDirection(sg::Vector2 dir) const;
    bool CastAim(sg::Vector2 from, sg::Vector2 n, RayMemo::Result& r);
    bool AimKeyed(const std::uint32_t key[4], sg::Vector2 from, sg::Vector2 dir, sg::Vector2& landing,
                  float& length);
    void KeepSync();
    bool NearPathBox(sg::Vector2 a, sg::Vector2 b, int path, float margin) const;
    float ScoreBound(sg::Vector2 from, sg::Vector2 dir) const;
    float Band() const;

    Cache& cache;
    sg::Engine* engine = nullptr;
    LevelView* view = nullptr;
    WalkGraph* graph = nullptr;
    bool flat = false;
    int keyedLeft = 0;
    int boundsLeft = 0;
    bool incomplete = false;
    std::vector<bool> pathCovered;
    std::vector<WebAim> webAims;
    std::vector<FlyAim> flyAims;
};

}  // namespace silkgrove
