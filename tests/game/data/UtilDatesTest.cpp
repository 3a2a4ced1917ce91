/*
 * Checks the date functions of Util and the once-a-day logic built on them, with the clock fixed
 * so that results are exact. The first tests cover conversion between local and GMT texts,
 * distances in seconds and the treatment of texts that are not dates. The DayChecks tests put a
 * last date into the settings, move the clock and look at the flags, the login count and the event
 * bird that follow.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "engine/svc/Clock.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "tests/support/GameDataFolder.h"

namespace {

engine::Clock& clock() {
    return engine::Clock::instance();
}

TEST(UtilDates, NowTextsAndDistancesFollowTheFixedClock) {
    GameDataFolder folder{GameDataFolder::Empty{}};
    ASSERT_TRUE(clock().fixAtLocal("2016-09-06 00:00:30"));
    EXPECT_EQ(Util::nowDateStr(), "2016-09-06 00:00:30");
    // Local time is nine hours ahead of GMT here, so half a minute past midnight is still the
    // previous day in GMT.
    EXPECT_EQ(Util::nowGmtDateStr(), "2016-09-05 15:00:30");
    EXPECT_EQ(Util::futureDateStr(172800), "2016-09-08 00:00:30");
    // A distance is now minus the given time: 23:59:00 to 00:00:30 is 90 seconds, and a time still
    // to come gives a negative number.
    EXPECT_DOUBLE_EQ(Util::pastTimeCheck("2016-09-05 23:59:00"), 90.0);
    EXPECT_DOUBLE_EQ(Util::pastTimeCheck("2016-09-06 00:01:00"), -30.0);
    EXPECT_DOUBLE_EQ(Util::pastTimeCheck2Days("2016-09-06 00:00:00", "2016-09-07 00:00:00"), 86400.0);
    EXPECT_DOUBLE_EQ(Util::pastGmtTimeCheck("2016-09-05 14:30:30"), 1800.0);
    EXPECT_TRUE(folder.takeLog().empty());
}

TEST(UtilDates, GmtDistanceIsExactAcrossADaylightSavingSwitch) {
    // Central European rules written out, so that no time-zone database is needed.
    GameDataFolder folder{GameDataFolder::Empty{"CET-1CEST,M3.5.0,M10.5.0/3"}};
    // 2026-03-29 01:00 UTC the local clocks jump from 02:00 to 03:00.
    std::tm now{};
    // std::tm counts years from 1900 and months from 0, so 126 and 2 mean March 2026. timegm reads
    // the fields as UTC.
    now.tm_year = 126;
    now.tm_mon = 2;
    now.tm_mday = 29;
    now.tm_hour = 2;
    now.tm_min = 30;
    clock().fixAt(timegm(&now));
    EXPECT_EQ(Util::nowGmtDateStr(), "2026-03-29 02:30:00");
    EXPECT_EQ(Util::nowDateStr(), "2026-03-29 04:30:00");
    EXPECT_DOUBLE_EQ(Util::pastGmtTimeCheck("2026-03-29 00:30:00"), 7200.0);
    EXPECT_DOUBLE_EQ(Util::pastGmtTimeCheck("2026-03-29 01:30:00"), 3600.0);
    // The local clock shows 04:30, three hours after 01:30 by its face, but one of those hours was
    // skipped. The distance is 7200 seconds, not 10800.
    EXPECT_DOUBLE_EQ(Util::pastTimeCheck("2026-03-29 01:30:00"), 7200.0);
}

TEST(UtilDates, TextsThatAreNotDatesCountAsTheEpoch) {
    GameDataFolder folder{GameDataFolder::Empty{}};
    const char* texts[] = {"",
                           "2016-9-6 00:00:00",
                           "2016-09-06",
                           "2016-09-06T00:00:00",
                           "2016-09-06 00:00:00 ",
                           " 2016-09-06 00:00:0",
                           "2016-13-01 00:00:00",
                           "2015-02-29 00:00:00",
                           "2016-04-31 00:00:00",
                           "2016-09-06 24:00:00",
                           "2016-09-06 23:60:00",
                           "2016-09-06 23:59:60",
                           "20x6-09-06 00:00:00",
                           "-016-09-06 00:00:00"};
    // A text that is not a date counts as time 0, so its distance equals the current time itself.
    double now = static_cast<double>(clock().now());
    for (const char* text : texts) {
        EXPECT_DOUBLE_EQ(Util::pastTimeCheck(text), now) << '"' << text << '"';
        EXPECT_DOUBLE_EQ(Util::pastGmtTimeCheck(text), now) << '"' << text << '"';
        // Two calls with a bad text give two log lines, one each.
        EXPECT_EQ(folder.takeLog().size(), 2u) << '"' << text << '"';
    }
    // 29 February exists in 2016 and must be accepted. From there to 6 September, both at noon, it
    // is 190 days.
    EXPECT_DOUBLE_EQ(Util::pastTimeCheck("2016-02-29 12:00:00"), 190 * 86400.0);
}

class DayChecks : public ::testing::Test {
protected:
    void SetUp() override {
        Util::init_app();
        // The reporter keeps a pointer to this fixture, which is why TearDown has to remove it
        // before the fixture goes away.
        Util::setLoginCountReporter([this](int count) { reported.push_back(count); });
    }
    void TearDown() override { Util::setLoginCountReporter(nullptr); }

    GameDataFolder folder{GameDataFolder::Empty{}};
    std::vector<int> reported;
};

TEST_F(DayChecks, FirstGachaCheckOfANewDaySetsTheFlagsAndCountsOneLogin) {
    clock().fixAtLocal("2016-09-07 00:00:05");
    // Just 65 seconds separate this date from the clock, but midnight lies between them: the
    // calendar day counts, not the time passed.
    settings::lastGachaDate.set("2016-09-06 23:59:00");
    settings::loginCount.set(4);
    Util::delBlock(6, 1, 2);
    Util::delBlock(5, 1, 2);
    EXPECT_TRUE(Util::checkGachaStaus());
    EXPECT_TRUE(settings::isGachaBonus.get());
    EXPECT_TRUE(settings::isGachaRefresh.get());
    EXPECT_EQ(settings::loginCount.get(), 5);
    EXPECT_EQ(reported, (std::vector<int>{5}));
    // A new day also lets the grass grow for 6, while the obstacle removed for 5 stays removed.
    EXPECT_TRUE(Util::getBlockData(6, 1).empty());
    EXPECT_EQ(Util::getBlockData(5, 1).size(), 1u);

    // A second check on the same day still answers true from the stored bonus, but it neither
    // counts nor reports another login.
    EXPECT_TRUE(Util::checkGachaStaus());
    EXPECT_EQ(settings::loginCount.get(), 5);
    EXPECT_EQ(reported.size(), 1u);
}

TEST_F(DayChecks, GachaCheckOnTheSameDayGivesTheStoredBonus) {
    clock().fixAtLocal("2016-09-07 18:00:00");
    settings::lastGachaDate.set("2016-09-07 08:00:00");
    // On the same day the answer is the stored isGachaBonus, false until the next line sets it.
    // isGachaRefresh is left alone.
    EXPECT_FALSE(Util::checkGachaStaus());
    settings::isGachaBonus.set(true);
    EXPECT_TRUE(Util::checkGachaStaus());
    EXPECT_FALSE(settings::isGachaRefresh.get());
    // A stored day after today (the clock was set back) is no new day.
    settings::isGachaBonus.set(false);
    settings::lastGachaDate.set("2016-09-08 08:00:00");
    EXPECT_FALSE(Util::checkGachaStaus());
    EXPECT_TRUE(reported.empty());
}

TEST_F(DayChecks, GachaCheckWithoutAStoredDateSetsBothFlags) {
    EXPECT_TRUE(Util::checkGachaStaus());
    EXPECT_TRUE(settings::isGachaBonus.get());
    EXPECT_TRUE(settings::isGachaRefresh.get());
    // With no earlier date there is no new day to count, so loginCount stays at 0 although both
    // flags are set.
    EXPECT_EQ(settings::loginCount.get(), 0);
}

TEST_F(DayChecks, EventBirdShowsForEightWholeHoursOfItsDay) {
    settings::lastEventRegDate.set("2016-09-06 07:10:00");
    settings::event_area_no.set(2);
    settings::event_stage_no.set(4);
    settings::event_bird_type.set(31);
    settings::event_appear_time.set(9);
    struct Case {
        const char* now;
        bool on;
    };
    // Appearing at 9, the bird is there from 09:00:00 to 16:59:59, since 9 + 8 = 17 is already
    // outside. The day is that of lastEventRegDate; its time, 07:10, plays no part.
    const Case cases[] = {{"2016-09-06 08:59:59", false}, {"2016-09-06 09:00:00", true},
                          {"2016-09-06 16:59:59", true},  {"2016-09-06 17:00:00", false},
                          {"2016-09-07 10:00:00", false}, {"2016-09-05 10:00:00", false}};
    for (const Case& c : cases) {
        clock().fixAtLocal(c.now);
        EXPECT_EQ(Util::getEventBirdInfo(), c.on ? (IntRow{2, 4, 31}) : IntRow{}) << c.now;
    }
    clock().fixAtLocal("2016-09-06 10:00:00");
    // 10:00 lies inside the window, so the catch flag alone hides the bird here. It is reset
    // before the empty date is tried on its own.
    settings::isCatchEventBird.set(true);
    EXPECT_TRUE(Util::getEventBirdInfo().empty());
    settings::isCatchEventBird.set(false);
    settings::lastEventRegDate.set("");
    EXPECT_TRUE(Util::getEventBirdInfo().empty());
}

}  // namespace
