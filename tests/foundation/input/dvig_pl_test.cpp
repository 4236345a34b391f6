#include <gtest/gtest.h>

#include "event_journal.h"
#include "foundation/input/dvig_pl.h"

namespace sg::test {
namespace {

TEST(DvigPL, MovesItsObjectSidewaysThreeTimesTheHorizontalDrag) {
    InputScene s;
    sg::Engine::Construction batch(s.engine);
    sg::GameObject* body = s.engine.activeScene()->CreateGameObject("body");
    body->transform()->SetLocalPosition({1, 2, 3});
    body->AddComponent<DvigPL>();
    batch.Finish();
    // 108 pixels right, 54 back (a tenth and a twentieth of the width), and some vertical motion.
    s.script.Press({100, 100});
    s.script.Hold({208, 150});
    s.script.Hold({154, 300});
    s.script.Release({154, 300});
    s.Play();
    EXPECT_EQ(body->transform()->localPosition(), sg::Vector3(1 + 3 * 0.05f, 2, 3));
    // Disabled, it no longer follows.
    body->SetActive(false);
    s.script.Press({100, 100});
    s.script.Hold({208, 100});
    s.script.Release({208, 100});
    s.Play();
    EXPECT_EQ(body->transform()->localPosition(), sg::Vector3(1 + 3 * 0.05f, 2, 3));
}

}  // namespace
}  // namespace sg::test
