/*
 * Checks the random numbers the game draws: their limits, the hooks that replace the device source
 * in tests, and Rand48 against the C library. Random draws and picks have separate hooks, which
 * are global and stay set until resetHooks.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "game/data/Rand48.h"
#include "game/data/RandomSource.h"
#include "game/data/Util.h"
#include "tests/support/GameDataFolder.h"

namespace {

TEST(RandumNum, StaysBelowItsLimitWithTheDeviceSource) {
    // With limit 2.5 the value 2 comes up in about one draw of five, so missing it in 400 draws is
    // practically impossible.
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) {
        EXPECT_EQ(Util::retRandumNum(1), 0);
        int n = Util::retRandumNum(2.5);
        EXPECT_GE(n, 0);
        EXPECT_LE(n, 2);
        seen.insert(n);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    // A zero or negative limit gives 0.
    EXPECT_EQ(Util::retRandumNum(0), 0);
    EXPECT_EQ(Util::retRandumNum(-4), 0);
}

TEST(RandumNum, TheLargestDrawRoundsToOneYetStaysBelowTheLimit) {
    // The two words hold 64 bits but a double keeps 53, so the largest draw rounds up to 1.0. Then
    // top * 9 is 9, and below must bring it back to 8.
    double top = RandomSource::fraction(0xFFFFFFFFu, 0xFFFFFFFFu);
    EXPECT_EQ(top, 1.0);
    EXPECT_EQ(RandomSource::below(top * 9, 9), 8);
    EXPECT_EQ(RandomSource::below(top * 2.5, 2.5), 2);
    EXPECT_EQ(RandomSource::below(top * 1, 1), 0);
    EXPECT_EQ(RandomSource::below(0.999 * 100, 100), 99);
    EXPECT_EQ(RandomSource::fraction(0, 0), 0.0);
}

TEST(RandumNum, ScriptedSourceHandsOutItsValuesThenStaysReproducible) {
    GameDataFolder folder{GameDataFolder::Empty{}};
    RandomSource::setRandomHook(RandomSource::scripted({3, 0, 7, -1}));
    EXPECT_EQ(Util::retRandumNum(5), 3);
    EXPECT_EQ(Util::retRandumNum(5), 0);
    // The scripted 7 is too large for limit 5 and becomes 4, and the -1 after it becomes 0. Each
    // correction writes one log line, hence the two lines expected.
    EXPECT_EQ(Util::retRandumNum(5), 4);
    EXPECT_EQ(Util::retRandumNum(5), 0);
    EXPECT_EQ(folder.takeLog().size(), 2u);
    std::vector<int> rest;
    for (int i = 0; i < 20; ++i) rest.push_back(Util::retRandumNum(100));
    // Once its script is used up, the source goes on as seeded(0) does, so the 20 draws after the
    // script must match a fresh one.
    RandomSource::setRandomHook(RandomSource::seeded(0));
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Util::retRandumNum(100), rest[i]);
}

TEST(RandumNum, SeededSourcesRepeatAndHooksAreSeparate) {
    GameDataFolder folder{GameDataFolder::Empty{}};
    RandomSource::setRandomHook(RandomSource::seeded(42));
    // The script holds two picks. The draws in between must not use them up, and reseeding the
    // random hook must not reset them.
    RandomSource::setPickHook(RandomSource::scripted({8, 8}));
    std::vector<int> first;
    for (int i = 0; i < 50; ++i) first.push_back(Util::retRandumNum(1000));
    EXPECT_EQ(RandomSource::pick(9), 8);
    RandomSource::setRandomHook(RandomSource::seeded(42));
    for (int i = 0; i < 50; ++i) EXPECT_EQ(Util::retRandumNum(1000), first[i]);
    EXPECT_EQ(RandomSource::pick(9), 8);
    RandomSource::resetHooks();
    for (int i = 0; i < 100; ++i) {
        int p = RandomSource::pick(9);
        EXPECT_GE(p, 0);
        EXPECT_LT(p, 9);
    }
    EXPECT_EQ(RandomSource::pick(0), 0);
}

TEST(Rand48, DrawsTheSameNumbersAsTheCLibrary) {
    // What the C library gives before any srand48 call.
    Rand48 unseeded;
    // The state before any seeding is fixed, so these first two values are constants.
    EXPECT_EQ(unseeded.lrand48(), 0);
    EXPECT_EQ(unseeded.lrand48(), 2116118);
    // srand48 uses the low 32 bits of its seed; the negative seed and the one wider than 32 bits
    // check that Rand48 cuts them the same way.
    for (long seed : {0L, 1L, 12345L, 1473130800L, -1L, 0x1234567890L}) {
        Rand48 ours(seed);
        ::srand48(seed);
        for (int i = 0; i < 200; ++i)
            ASSERT_EQ(ours.lrand48(), ::lrand48()) << "seed " << seed << " draw " << i;
        ours.srand48(seed);
        ::srand48(seed);
        // Exact comparison is right here, since equal 48-bit states must give identical doubles.
        // The mrand48 draws below continue from this state without reseeding, so they also check
        // that both generators advanced equally.
        for (int i = 0; i < 200; ++i) ASSERT_EQ(ours.drand48(), ::drand48()) << "seed " << seed;
        for (int i = 0; i < 200; ++i) ASSERT_EQ(ours.mrand48(), ::mrand48()) << "seed " << seed;
    }
}

}  // namespace
