// Where an edge marker goes for a target on or off the play field.
#include <gtest/gtest.h>

#include "game/view/offscreen_markers.h"

namespace sg::test {
namespace {

using Placement = silkgrove::OffscreenMarkers::Placement;

// A field 720 pixels wide whose top (the HUD bar's lower edge) is at 1180; markers 60 px inside.
TEST(OffscreenMarkerPlacement, SitsOnTheEdgeTowardTheTargetAndPointsAtIt) {
    struct Row {
        const char* what;
        sg::Vector2 screen;
        bool behind;
        bool inView;
        sg::Vector2 position;
        float angle;
    };
    const Row rows[] = {
        {"on the field", {300, 700}, false, true, {0, 0}, 0},
        {"under the bar counts as out of view", {360, 1200}, false, false, {360, 1120}, 90},
        {"right of the screen", {1500, 590}, false, false, {660, 590}, 0},
        {"below the screen", {360, -400}, false, false, {360, 60}, -90},
        // Up and to the left: the side edge is met first on the way out.
        {"far up-left", {-1440, 1790}, false, false, {60, 790}, 146.31f},
        // Behind the camera a point projects mirrored: the marker points the other way.
        {"behind, mirrored", {1500, 590}, true, false, {60, 590}, 180},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const Placement p = silkgrove::OffscreenMarkers::Place(r.screen, r.behind, 720, 1180, 60);
        EXPECT_EQ(p.inView, r.inView);
        if (r.inView) continue;
        EXPECT_NEAR(p.position.x, r.position.x, 0.5f);
        EXPECT_NEAR(p.position.y, r.position.y, 0.5f);
        float angle = p.angle;
        if (r.angle > 170 && angle < -170) angle += 360;
        EXPECT_NEAR(angle, r.angle, 0.1f);
    }
}

}  // namespace
}  // namespace sg::test
