/*
 * Checks that engine::log expands printf-style arguments into one sink line per call and keeps a
 * 5000-character line whole.
 */
#include <gtest/gtest.h>

#include "tests/engine/svc/LogCapture.h"

TEST(Log, FormatsOneLinePerCall) {
    LogCapture capture;
    engine::log("call delegate onSuccess [%s] %d", "egg_5", 3);
    engine::log("%s", std::string(5000, 'x').c_str());
    ASSERT_EQ(capture.lines.size(), 2u);
    EXPECT_EQ(capture.lines[0], "call delegate onSuccess [egg_5] 3");
    EXPECT_EQ(capture.lines[1].size(), 5000u);
}
