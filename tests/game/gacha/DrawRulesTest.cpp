/*
 * Checks the rules for drawing a prize on the prize table of MachineWorld. Random numbers are
 * either left free and the draw repeated many times, or scripted so that a chosen row comes up.
 * The settings decide which prizes are open at all.
 */
#include "MachineWorld.h"
#include "game/data/RandomSource.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/gacha/GachaDraws.h"

namespace {

using DrawRules = MachineWorld;

TEST_F(DrawRules, PrizesOfAreasNotYetOpenedNeverComeOut) {
    settings::clearArea_no.set(3);
    for (int i = 0; i < 300; ++i) {
        // Alternates between ranks 4 and 5, so that both are drawn 150 times.
        auto prize = GachaDraws::drawPrize(3, 4 + i % 2);
        ASSERT_TRUE(prize);
        EXPECT_NE(prize->no, 25);
        EXPECT_NE(prize->no, 26);
        EXPECT_FALSE(prize->no >= 29 && prize->no <= 35) << prize->no;
    }
}

TEST_F(DrawRules, MostTrapsArePickedTwiceAndTheSecondPickStands) {
    settings::clearArea_no.set(9);
    TextRows rank3 = Util::getPrizeAbout(1, 3);
    int trap = -1, kept = -1, other = -1;
    // The scripted numbers are positions in this list, not prize numbers, so the positions of
    // three suitable rows are looked up first.
    for (size_t i = 0; i < rank3.size(); ++i) {
        int no = std::atoi(rank3[i][0].c_str());
        if (rank3[i][4] == "trap" && no == 16) kept = static_cast<int>(i);
        if (rank3[i][4] == "trap" && no == 27) trap = static_cast<int>(i);
        if (rank3[i][4] != "trap") other = static_cast<int>(i);
    }
    ASSERT_GE(trap, 0);
    ASSERT_GE(kept, 0);
    ASSERT_GE(other, 0);
    // The first pick is trap 27, which is not one of the exceptions, so a second number is used
    // and its row is the result.
    RandomSource::setRandomHook(RandomSource::scripted({trap, other}));
    EXPECT_EQ(GachaDraws::drawPrize(1, 3)->no, std::atoi(rank3[static_cast<size_t>(other)][0].c_str()));
    RandomSource::setRandomHook(RandomSource::scripted({trap, trap}));
    EXPECT_EQ(GachaDraws::drawPrize(1, 3)->no, 27) << "the second pick stands, trap or not";
    RandomSource::setRandomHook(RandomSource::scripted({kept, other}));
    EXPECT_EQ(GachaDraws::drawPrize(1, 3)->no, 16) << "traps 16-18, 29, 30 stay at the first pick";
}

TEST_F(DrawRules, AnEmptyRankFallsBackToLowerRanksThenAnyAndThenToNothing) {
    // With rank 5 empty the draw must still find a prize in a lower rank. Once those are deleted
    // too, the result is empty and must be checked before use.
    exec("DELETE FROM prize_about WHERE rank=5");
    auto prize = GachaDraws::drawPrize(3, 5);
    ASSERT_TRUE(prize);
    exec("DELETE FROM prize_about WHERE rank<5");
    EXPECT_FALSE(GachaDraws::drawPrize(3, 5)) << "no row at all";
}

TEST_F(DrawRules, MachineLevelsOutsideOneToThreeAreClamped) {
    EXPECT_EQ(GachaDraws::clampLevel(0), 1);
    EXPECT_EQ(GachaDraws::clampLevel(7), 3);
    EXPECT_STREQ(GachaDraws::rankLetter(9), "A");
    for (int i = 0; i < 50; ++i) {
        // Level -2 is treated as level 1, where the egg kinds are 1 and 2.
        int kind = GachaDraws::eggKind(-2, i % 23);
        EXPECT_TRUE(kind == 1 || kind == 2) << kind;
    }
}

TEST_F(DrawRules, NamesShowTheirCountFromTwoToTen) {
    EXPECT_EQ(GachaDraws::prizeName("アワ", 1), "アワ");
    EXPECT_EQ(GachaDraws::prizeName("アワ", 2), "アワ2回分");
    EXPECT_EQ(GachaDraws::prizeName("アワ", 10), "アワ10回分");
    // A count above 10 is not added, so a name that already states its amount stays as it is.
    EXPECT_EQ(GachaDraws::prizeName("ハネ100枚", 100), "ハネ100枚");
}

}  // namespace
