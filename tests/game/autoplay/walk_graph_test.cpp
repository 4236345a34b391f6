// The walk graph on parts laid out by hand: which parts a spider stands on, which meet, and the
// first step of a walk over them.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/autoplay/walk_graph.h"

namespace sg::test {
namespace {

using sg::Vector2;
using silkgrove::Walkable;
using silkgrove::WalkGraph;

Walkable Part(Vector2 centre, float degrees, float length, float width) {
    const float a = degrees * 3.14159265f / 180;
    Walkable w;
    w.centre = centre;
    w.axis = {std::cos(a), std::sin(a)};
    w.halfLength = length / 2;
    w.halfWidth = width / 2;
    return w;
}

// A trunk up from (0, 0) to (0, 10); a bough to the right at y 4 (meeting the trunk from its
// side), a twig turned 30 degrees up from the bough's far end, and a branch apart at the left that
// touches nothing.
std::vector<Walkable> Tree() {
    return {
        Part({0, 5}, 90, 10, 0.5f),                                  // 0 trunk
        Part({2.2f, 4}, 0, 4, 0.5f),                                 // 1 bough, from x 0.2 to 4.2
        Part({4.2f + 1.3f * 0.866f, 4 + 1.3f * 0.5f}, 30, 3, 0.4f),  // 2 twig, from the bough's end
        Part({-4, 7}, 0, 3, 0.5f),                                   // 3 apart
    };
}

TEST(WalkGraphParts, TheSpiderStandsOnThePartWhoseAxisIsNearest) {
    const std::vector<Walkable> parts = Tree();
    WalkGraph graph;
    graph.Reset(parts);
    struct Case {
        Vector2 p;
        int part;  // -1: none
    };
    for (const Case c : {Case{{0, 9}, 0}, Case{{0.1f, 4.05f}, 0}, Case{{0.5f, 4.1f}, 1}, Case{{3, 4.2f}, 1},
                         Case{{4.2f + 2 * 0.866f, 4 + 2 * 0.5f}, 2}, Case{{-4, 7.2f}, 3}, Case{{2, 6}, -1},
                         Case{{0.4f, 9}, -1}, Case{{-5.6f, 7}, -1}}) {
        const Walkable* at = graph.At(c.p);
        EXPECT_EQ(at ? static_cast<int>(graph.Index(*at)) : -1, c.part) << c.p.x << ", " << c.p.y;
    }
}

TEST(WalkGraphParts, PartsThatMeetAreWalkedOverInTheFewestSteps) {
    const std::vector<Walkable> parts = Tree();
    WalkGraph graph;
    graph.Reset(parts);
    EXPECT_TRUE(graph.Touches(0, 1));
    EXPECT_TRUE(graph.Touches(1, 2));
    EXPECT_FALSE(graph.Touches(0, 2));
    EXPECT_FALSE(graph.Touches(0, 3));
    EXPECT_FALSE(graph.Touches(0, 0));
    // From the trunk: the bough, then the twig; the branch apart cannot be walked to.
    EXPECT_EQ(graph.From(0), (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_TRUE(graph.Reached(2));
    EXPECT_FALSE(graph.Reached(3));
    EXPECT_EQ(graph.FirstStep(0, 2), 1u);
    EXPECT_EQ(graph.FirstStep(2, 0), 1u);
    EXPECT_EQ(graph.FirstStep(1, 2), 2u);
    EXPECT_EQ(graph.FirstStep(0, 3), WalkGraph::npos);
    EXPECT_EQ(graph.FirstStep(0, 0), WalkGraph::npos);
    EXPECT_EQ(graph.FirstStep(0, 9), WalkGraph::npos);
}

TEST(WalkGraphParts, ANewLookForgetsTheLastPartsMeetings) {
    std::vector<Walkable> parts = Tree();
    WalkGraph graph;
    graph.Reset(parts);
    ASSERT_TRUE(graph.Touches(0, 1));
    // The bough moved away from the trunk (a part grown elsewhere, another level).
    parts[1].centre = {6.5f, 1};
    graph.Reset(parts);
    EXPECT_FALSE(graph.Touches(0, 1));
    EXPECT_EQ(graph.From(0), (std::vector<std::size_t>{0}));
    parts.push_back(Part({0, 9.9f}, 0, 3, 0.5f));  // a bar across the trunk's top
    graph.Reset(parts);
    EXPECT_TRUE(graph.Touches(0, 4));
    EXPECT_EQ(graph.FirstStep(4, 0), 0u);
}

}  // namespace
}  // namespace sg::test
