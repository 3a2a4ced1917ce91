#pragma once

#include <ctime>
#include <string>

// The game's calendar: weeks start on Monday 00:00 and days at 00:00 Japan time (UTC+9, no daylight
// saving), whatever the server's own time zone is.
namespace GameCalendar {

constexpr long kZoneOffsetSeconds = 9 * 3600;

// Consecutive numbers: week w + 1 is the week after w.
long weekNumber(std::time_t utc);
long dayNumber(std::time_t utc);

// "YYYY-MM-DD HH:MM:SS" in UTC.
std::string utcText(std::time_t utc);

}  // namespace GameCalendar
