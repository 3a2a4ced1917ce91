/*
 * Checks that cut grass stands again once the calendar has reached a later day, whether or not the
 * gacha's daily check has run, and that broken stones stay broken. A case removes the obstacles,
 * moves the clock and then opens the stage, where the outcome can be seen.
 */
#include "ItemsFixture.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/stage/GameLayer.h"

namespace {

// Grass cut on 6-2 and both stones of 5-3 broken at 10:00 on the fixed day; then the clock moves and
// the stage or the gacha's daily check runs.
TEST_F(ItemsTest, GrassGrowsBackOnALaterDayWhateverTheGachaDoes) {
    struct Case {
        const char* name;
        const char* clock;
        bool gachaFlagsSet;
        bool viaGachaCheck;
        bool standing;
    };
    // The date decides, not the hours passed: 18:00 on the same day is too early, five seconds
    // past midnight is enough, and an earlier date does not count as a change of day.
    const Case cases[] = {
        {"same day, stage rebuilt", "2016-09-06 18:00:00", false, false, false},
        {"next day, gacha never opened", "2016-09-07 00:00:05", false, false, true},
        {"next day, both gacha flags set", "2016-09-07 09:00:00", true, false, true},
        {"next day through the gacha check", "2016-09-07 09:00:00", true, true, true},
        {"clock set back a day", "2016-09-05 12:00:00", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(world.driver().setClock("2016-09-06 10:00:00"));
        // Put back to the day of the cutting, so that a date left by an earlier case cannot decide
        // this one.
        settings::lastGrassDate.store("2016-09-06");
        world.exec("DELETE FROM block_data");
        // Turns count from 1, so 1 and 2 are the obstacles at index 0 and 1.
        for (int turn : {1, 2}) {
            Util::delBlock(6, 2, turn);
            Util::delBlock(5, 3, turn);
        }
        ASSERT_TRUE(world.driver().setClock(c.clock));
        settings::isGachaBonus.store(c.gachaFlagsSet);
        settings::isGachaRefresh.store(c.gachaFlagsSet);
        if (c.viaGachaCheck) Util::checkGachaStaus();
        ASSERT_NE(openStage(6, 2), nullptr);
        EXPECT_EQ(obstacle(0) != nullptr, c.standing);
        EXPECT_EQ(obstacle(1) != nullptr, c.standing);
        EXPECT_EQ(removedObstacles(5, 3), 2) << "stones never grow back";
    }
}

}  // namespace
