/*
 * Checks that the week and day numbers turn at midnight in Japan, nine hours ahead of UTC, by
 * comparing instants one second apart around the boundary.
 */
#include <gtest/gtest.h>

#include "server/GameCalendar.h"

namespace {

// std::tm counts years from 1900 and months from 0. timegm reads the fields as UTC, where mktime
// would apply the machine's own time zone.
std::time_t utc(int y, int mo, int d, int h, int mi, int s) {
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    return timegm(&tm);
}

}  // namespace

// Monday 2026-12-21 00:00 in Japan is Sunday 2026-12-20 15:00 UTC.
TEST(GameCalendar, WeekTurnsAtMondayMidnightJapanTime) {
    long before = GameCalendar::weekNumber(utc(2026, 12, 20, 14, 59, 59));
    long start = GameCalendar::weekNumber(utc(2026, 12, 20, 15, 0, 0));
    EXPECT_EQ(start, before + 1);
    EXPECT_EQ(GameCalendar::weekNumber(utc(2026, 12, 27, 14, 59, 59)), start);
    EXPECT_EQ(GameCalendar::weekNumber(utc(2026, 12, 27, 15, 0, 0)), start + 1);
}

TEST(GameCalendar, DayTurnsAtMidnightJapanTime) {
    // 15:00 UTC on the 22nd is 00:00 on the 23rd in Japan.
    EXPECT_EQ(GameCalendar::dayNumber(utc(2026, 12, 22, 15, 0, 0)),
              GameCalendar::dayNumber(utc(2026, 12, 22, 14, 59, 59)) + 1);
    EXPECT_EQ(GameCalendar::dayNumber(utc(2026, 12, 22, 15, 0, 0)),
              GameCalendar::dayNumber(utc(2026, 12, 23, 14, 59, 59)));
}

TEST(GameCalendar, UtcTextIsNineteenCharacters) {
    EXPECT_EQ(GameCalendar::utcText(utc(2026, 1, 2, 3, 4, 5)), "2026-01-02 03:04:05");
}
