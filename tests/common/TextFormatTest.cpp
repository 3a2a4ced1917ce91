/*
 * Checks formatText with printf patterns, including a 500-character result that must not be cut
 * and an empty one.
 */
#include <gtest/gtest.h>

#include "common/TextFormat.h"

TEST(FormatText, FillsPatternsOfAnyLength) {
    EXPECT_EQ(common::formatText("bird%03d_%d.png", 7, 2), "bird007_2.png");
    EXPECT_EQ(common::formatText("%s", std::string(500, 'x').c_str()), std::string(500, 'x'));
    EXPECT_EQ(common::formatText("%s", ""), "");
}
