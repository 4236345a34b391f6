/*
 * Plays one haptic on the desktop implementation while the log is captured, and checks the single
 * debug line it leaves.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/services/haptics.h"

namespace {

TEST(DesktopHaptics, EachHapticIsADebugLineOnly) {
    sg::LogCapture log;
    sg::DesktopHaptics haptics;
    haptics.Play(sg::HapticTypes::SoftImpact);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].level, sg::LogLevel::Debug);
    EXPECT_EQ(log.lines[0].text, "Haptic: SoftImpact");
}

}  // namespace
