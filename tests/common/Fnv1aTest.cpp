/*
 * Pins both FNV-1a widths to known results. Empty text gives the bare offset basis, since no byte
 * is mixed in.
 */
#include <gtest/gtest.h>

#include "common/Fnv1a.h"

TEST(Fnv1a, MatchesThePublishedValues) {
    EXPECT_EQ(common::fnv1a64(""), 0xcbf29ce484222325ull);
    EXPECT_EQ(common::fnv1a64("a"), 0xaf63dc4c8601ec8cull);
    EXPECT_EQ(common::fnv1a64("foobar"), 0x85944171f73967e8ull);
    EXPECT_EQ(common::fnv1a32(""), 0x811c9dc5u);
    EXPECT_EQ(common::fnv1a32("a"), 0xe40c292cu);
    EXPECT_EQ(common::fnv1a32("foobar"), 0xbf9cf968u);
}
