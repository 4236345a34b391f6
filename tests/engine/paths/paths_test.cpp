/*
 * Checks curves through points and the followers that travel along them, in scenes built by hand
 * and in one read from JSON. A path is made from local points and asked in percent of its length,
 * from 0 to 1; a follower turns speed and frame time into percent and moves its own object to that
 * place. The tests drive followers by ticking a real engine at 60 frames a second, so positions
 * and end events come from whole frames. Probes hung on a follower's events gather what was
 * reported and when.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/content/scene_file.h"
#include "engine/content/template_store.h"
#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/paths/path_follower.h"
#include "engine/paths/register_components.h"
#include "engine/paths/spline_path.h"

using namespace sg;

namespace {

// GoogleTest builds a new fixture for each test, so every test starts with its own engine and an
// empty scene.
class PathsTest : public ::testing::Test {
protected:
    PathsTest() : scene(engine.CreateScene("paths")) {}
    // Fills the component's public fields after it is added, which works because a path notices
    // changed points at its next query. The returned pointer is not the caller's to delete: the
    // component belongs to its game object.
    SplinePath* MakePath(std::vector<Vector3> points,
                         SplinePath::Type type = SplinePath::Type::CatmullRomCentripetal,
                         bool closed = false) {
        auto* p = scene.CreateGameObject("Path")->AddComponent<SplinePath>();
        p->points = std::move(points);
        p->type = type;
        p->closed = closed;
        return p;
    }
    // Must stay declared before scene: members are built in this order, and the scene comes out of
    // a call on the engine.
    Engine engine;
    Scene& scene;
};

// Compares axis by axis with an absolute tolerance, so a failure names the axis that is off.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Listener for a follower's events. It is bound by address, so it has to outlive the ticks that
// may call it, and engine must be set before the first event because OnEnd reads the time through
// it.
struct EndProbe {
    std::vector<double> ends;
    std::vector<double> times;
    Engine* engine = nullptr;
    void OnEnd(double percent) {
        ends.push_back(percent);
        times.push_back(engine->time().time);
    }
};

}  // namespace

TEST_F(PathsTest, TheCurvePassesThroughEveryControlPoint) {
    // The second and third points are only about 0.22 apart while their neighbours are 3 or more
    // away, spacing that tells the curve kinds apart.
    const std::vector<Vector3> points{{0, 0, 0}, {1, 3, 0}, {1.2f, 3.1f, 0}, {6, -2, 1}, {7, 0, 0}};
    for (auto type : {SplinePath::Type::CatmullRomCentripetal, SplinePath::Type::CatmullRomUniform,
                      SplinePath::Type::Linear})
        for (bool closed : {false, true}) {
            // Packs both loop variables into one number: the last digit is closed, the digits
            // before it the type.
            SCOPED_TRACE(static_cast<int>(type) * 10 + closed);
            SplinePath* path = MakePath(points, type, closed);
            // Points are local and results are in world space, so each expected point below is
            // shifted by 10 in x.
            path->transform()->SetPosition({10, 0, 0});
            for (int i = 0; i < static_cast<int>(points.size()); ++i)
                ExpectNear(path->Evaluate(path->PercentAtPoint(i)),
                           points[static_cast<std::size_t>(i)] + Vector3(10, 0, 0));
            // Percents grow along the points; a closed path comes back to its first point.
            for (int i = 1; i < static_cast<int>(points.size()); ++i)
                EXPECT_GT(path->PercentAtPoint(i), path->PercentAtPoint(i - 1));
            // An open path ends at its last point, 7 + 10 = 17; a closed one has a further segment
            // back to the first, 0 + 10 = 10.
            ExpectNear(path->Evaluate(1.0), closed ? Vector3(10, 0, 0) : Vector3(17, 0, 0));
        }
}

TEST_F(PathsTest, AStraightPathIsAsLongAsItsLineAndEvenlyParameterised) {
    // Segments of 2 and 8 units: were percent shared out by point instead of by length, 0.5 would
    // give x = 2 and not 5.
    SplinePath* path = MakePath({{0, 0, 0}, {2, 0, 0}, {10, 0, 0}});
    EXPECT_NEAR(path->length(), 10.0f, 1e-4f);
    ExpectNear(path->Evaluate(0.5), {5, 0, 0});
    ExpectNear(path->Evaluate(0.25), {2.5f, 0, 0});
    ExpectNear(path->EvaluateDirection(0.3), {1, 0, 0});
    // The nearest place on the line to (7, 3, 0) is x = 7, which is 7 / 10 of the length.
    EXPECT_NEAR(path->Project({7, 3, 0}), 0.7, 1e-4);
    // The object's transform carries the path, scale included.
    path->transform()->SetLocalScale({2, 2, 2});
    EXPECT_NEAR(path->length(), 20.0f, 1e-3f);
    // Edited points take effect at the next query.
    path->points.push_back({10, 5, 0});
    // The new point is 5 local units from the last one, 10 at this scale, so the length must
    // exceed the old 20.
    EXPECT_GT(path->length(), 20.0f);
    path->points.clear();
    // Clearing the points is no error in itself; asking a path without points is.
    EXPECT_THROW(path->Evaluate(0.5), EngineError);
}

TEST_F(PathsTest, AFollowerReachesTheEndOnTimeAndReportsItOnce) {
    SplinePath* path = MakePath({{0, 0, 0}, {10, 0, 0}});
    auto* follower = scene.CreateGameObject("Fly")->AddComponent<PathFollower>();
    EndProbe probe;
    probe.engine = &engine;
    follower->SetPercent(0);
    follower->onEndReached.Add<&EndProbe::OnEnd>(&probe);
    follower->SetPath(path);
    follower->followSpeed = 2;  // 5 seconds for 10 units
    follower->follow = true;
    ExpectNear(follower->transform()->position(), {0, 0, 0});
    // 150 frames are 2.5 seconds, at speed 2 half of the 10 units.
    engine.Run(150, 1 / 60.f);
    ExpectNear(follower->transform()->position(), {5, 0, 0}, 1e-3f);
    ExpectNear(follower->transform()->forward(), {1, 0, 0});
    // 450 frames in all, 7.5 seconds: well beyond the end, so a follower that reported again while
    // resting there would show up in the count.
    engine.Run(300, 1 / 60.f);
    ASSERT_EQ(probe.ends.size(), 1u);
    EXPECT_EQ(probe.ends[0], 1.0);
    // Events come on frame boundaries, so the time may be off by a frame and a half, 0.025
    // seconds.
    EXPECT_NEAR(probe.times[0], 5.0, 1.5 / 60);
    ExpectNear(follower->transform()->position(), {10, 0, 0});

    // Placed back at the start it runs and reports again; switched off it holds still.
    follower->SetPercent(0);
    follower->follow = false;
    engine.Run(60, 1 / 60.f);
    EXPECT_EQ(follower->percent(), 0.0);
    follower->follow = true;
    // Ten frames more than the 300 needed, so rounding in the summed frame times cannot hold the
    // event back. The probe was not cleared: 2 is the old report plus the new one.
    engine.Run(310, 1 / 60.f);
    EXPECT_EQ(probe.ends.size(), 2u);
}

TEST_F(PathsTest, LoopingAndPingPongReportEveryPass) {
    SplinePath* path = MakePath({{0, 0, 0}, {1, 0, 0}});
    auto* loop = scene.CreateGameObject("Loop")->AddComponent<PathFollower>();
    auto* bounce = scene.CreateGameObject("Bounce")->AddComponent<PathFollower>();
    EndProbe loopEnds, bounceEnds, bounceStarts;
    loopEnds.engine = bounceEnds.engine = bounceStarts.engine = &engine;
    loop->wrapMode = PathFollower::Wrap::Loop;
    bounce->wrapMode = PathFollower::Wrap::PingPong;
    for (auto* f : {loop, bounce}) {
        f->SetPath(path);
        f->followSpeed = 1;
    }
    loop->onEndReached.Add<&EndProbe::OnEnd>(&loopEnds);
    bounce->onEndReached.Add<&EndProbe::OnEnd>(&bounceEnds);
    bounce->onBeginningReached.Add<&EndProbe::OnEnd>(&bounceStarts);
    // The path is 1 unit long and the speed 1, so a pass takes a second. The loop ends at 1, 2 and
    // 3 seconds; the bounce reaches the end at 1 and 3 and the beginning at 2. Both are then
    // halfway.
    engine.Run(210, 1 / 60.f);  // 3.5 seconds
    EXPECT_EQ(loopEnds.ends.size(), 3u);
    EXPECT_NEAR(loop->percent(), 0.5, 0.02);
    EXPECT_EQ(bounceEnds.ends.size(), 2u);
    EXPECT_EQ(bounceStarts.ends.size(), 1u);
    EXPECT_NEAR(bounce->percent(), 0.5, 0.02);
}

TEST_F(PathsTest, AFollowerThatStepsPastAWholePathInOneFrameStaysOnIt) {
    SplinePath* path = MakePath({{0, 0, 0}, {1, 0, 0}});
    // The path is 1 unit long, so speed equals path lengths per second: 90 / 60 gives 1.5 lengths
    // a frame.
    struct Case {
        PathFollower::Wrap wrap;
        float speed;   // path lengths per second
        double after;  // percent after 30 frames (-1: any)
    } cases[] = {
        {PathFollower::Wrap::Loop, 90, -1},       // 1.5 laps a frame
        {PathFollower::Wrap::PingPong, 90, -1},   // turns back past the start
        {PathFollower::Wrap::PingPong, -1, 0.5},  // at the beginning heading backward: turns around
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        auto* f = scene.CreateGameObject("Fly")->AddComponent<PathFollower>();
        f->wrapMode = c.wrap;
        f->SetPath(path);
        f->followSpeed = c.speed;
        double lowest = 0, highest = 0;
        // Ticked one frame at a time, because an overshoot in the middle of the run would be
        // invisible in the last percent.
        for (int frame = 0; frame < 30; ++frame) {
            engine.Tick(1 / 60.f);
            lowest = std::min(lowest, f->percent());
            highest = std::max(highest, f->percent());
        }
        EXPECT_GE(lowest, 0.0);
        EXPECT_LE(highest, 1.0);
        // For the backward case, 30 frames at one length per second are half a length, counted
        // from the start after turning round.
        if (c.after >= 0) {
            EXPECT_NEAR(f->percent(), c.after, 0.02);
        }
        // Cases share one scene, so the follower goes before the next is made.
        engine.Destroy(f->gameObject());
    }
}

TEST_F(PathsTest, ASampleTableNoMemoryCouldHoldIsRefusedInFiles) {
    // Comes before loading, as the document names its component by type.
    RegisterPathComponents();
    TemplateStore store(engine, "no-content", ProjectSettings{});
    // One value is too few to sample anything; the other, at three floats a position, would need
    // 24 GB for the single segment.
    for (int samples : {0, 2000000000}) {
        auto doc =
            nlohmann::json::parse(R"({"objects": [{"name": "Path", "components": [{"type": "SplinePath",
            "fields": {"points": [[0, 0, 0], [1, 0, 0]]}}]}]})");
        doc["objects"][0]["components"][0]["fields"]["samplesPerSegment"] = samples;
        try {
            LoadSceneJson(store, doc, "scenes/Path.json", "Path");
            ADD_FAILURE() << samples << " was loaded";
        } catch (const ContentError& e) {
            // The error has to point at the very field in the document, so that whoever edits the
            // scene finds it.
            EXPECT_EQ(e.problems().at(0).pointer, "/objects/0/components/0/fields/samplesPerSegment")
                << e.what();
        }
    }
}

TEST_F(PathsTest, OnACurveEqualStepsOfPercentAreEqualDistancesAndTheDirectionIsTheTangent) {
    // Uneven spacing and a sharp turn: the curve's speed along its parameter varies a lot. (The
    // uniform kind makes a cusp at such spacing, where chords are no lengths: it is left out.)
    const std::vector<Vector3> points{{0, 0, 0}, {4, 1, 0}, {4.5f, 1.2f, 0}, {5, 6, 2}, {-3, 5, 0}};
    for (auto type : {SplinePath::Type::CatmullRomCentripetal, SplinePath::Type::Linear})
        for (bool closed : {false, true}) {
            SCOPED_TRACE(static_cast<int>(type) * 10 + closed);
            GameObject* holder = scene.CreateGameObject("Holder");
            // Move, turn and scale sit on the parent, so lengths and directions must pass through
            // the whole chain. The scale is the same on each axis and so keeps equal steps equal.
            holder->transform()->SetPosition({2, -1, 0});
            holder->transform()->SetLocalEulerAngles({0, 0, 30});
            holder->transform()->SetLocalScale({1.5f, 1.5f, 1.5f});
            SplinePath* path = MakePath(points, type, closed);
            path->transform()->SetParent(holder->transform(), false);
            const double length = path->length();
            constexpr int kSteps = 400;
            const double step = length / kSteps;
            for (int i = 1; i < kSteps; ++i) {
                const double p = static_cast<double>(i) / kSteps;
                // Half a step to each side puts a and b one whole step apart. With i from 1 to 399
                // both stay inside the path, from 0.00125 to 0.99875.
                const Vector3 a = path->Evaluate(p - 0.5 / kSteps), b = path->Evaluate(p + 0.5 / kSteps);
                Vector3 at, along;
                path->Evaluate(p, at, along);
                // Not across a corner of the straight kind.
                const bool straight = type != SplinePath::Type::Linear || Vector3::Angle(b - at, at - a) < 1;
                // The chord of a step is its length (a step is short next to the curve's turns).
                if (straight) EXPECT_NEAR(Vector3::Distance(a, b), step, step * 0.1) << "at " << p;
                // The call that gives place and direction together must agree with the two that
                // give one each.
                ExpectNear(at, path->Evaluate(p));
                ExpectNear(along, path->EvaluateDirection(p));
                // Unit length in spite of the 1.5 scale above.
                EXPECT_NEAR(along.magnitude(), 1.0f, 1e-4f);
                if (straight) EXPECT_LT(Vector3::Angle(along, b - a), 3.0f) << "at " << p;
            }
            // Beyond 1 a closed path goes round again, so 1.25 is the same place as 0.25.
            if (closed) ExpectNear(path->Evaluate(1.25), path->Evaluate(0.25));
        }
}

TEST_F(PathsTest, APathFollowsAMoveOfTheObjectItHangsFrom) {
    GameObject* holder = scene.CreateGameObject("Holder");
    SplinePath* path = MakePath({{0, 0, 0}, {3, 1, 0}, {6, 0, 0}});
    path->transform()->SetParent(holder->transform(), false);
    auto* fly = scene.CreateGameObject("Fly")->AddComponent<PathFollower>();
    fly->SetPath(path);
    fly->SetPercent(0.5);
    const Vector3 before = path->Evaluate(0.5);
    ExpectNear(fly->transform()->position(), before);
    holder->transform()->SetPosition({0, 10, 0});
    ExpectNear(path->Evaluate(0.5), before + Vector3(0, 10, 0));
    holder->transform()->SetLocalEulerAngles({0, 0, 90});
    // The start heads mostly along x but climbs a little, so after a quarter turn y is near 1, not
    // equal to it; hence the wide tolerance.
    EXPECT_NEAR(path->EvaluateDirection(0.0).y, 1.0f, 0.35f);  // the path's start now heads up
    // Less than two millionths of a unit in the frame: the follower's jump can only come from the
    // moved path.
    fly->followSpeed = 0.0001f;
    engine.Tick(1 / 60.f);
    ExpectNear(fly->transform()->position(), path->Evaluate(fly->percent()), 1e-3f);
    ExpectNear(fly->transform()->forward(), path->EvaluateDirection(fly->percent()), 1e-3f);
}
