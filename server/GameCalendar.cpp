/*
 * Shifts a UTC time by the zone offset and divides it into whole weeks or days, so the numbers
 * need no time zone data.
 */
#include "server/GameCalendar.h"

#include <cstdio>

namespace GameCalendar {

namespace {

// Rounds down, not towards zero: -1 / 7 gives -1, so times before week 0 or day 0 keep their own
// numbers.
long floorDiv(long long a, long long b) {
    return static_cast<long>(a >= 0 ? a / b : -((-a + b - 1) / b));
}

// 1970-01-01 was a Thursday; Monday 1970-01-05 starts week 0.
constexpr long long kFirstMondaySeconds = 4LL * 86400;

}  // namespace

long weekNumber(std::time_t utc) {
    return floorDiv(static_cast<long long>(utc) + kZoneOffsetSeconds - kFirstMondaySeconds, 7LL * 86400);
}

long dayNumber(std::time_t utc) {
    return floorDiv(static_cast<long long>(utc) + kZoneOffsetSeconds, 86400);
}

std::string utcText(std::time_t utc) {
    std::tm tm{};
    gmtime_r(&utc, &tm);
    char buffer[80];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buffer;
}

}  // namespace GameCalendar
