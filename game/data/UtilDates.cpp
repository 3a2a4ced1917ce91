/*
 * Turns clock times into fixed-width date texts and back, and measures the seconds between them.
 * Texts are checked strictly by readDate, then converted by readTime as local time or GMT. The
 * current time comes from the engine clock throughout, so formatted dates and measured waits
 * agree.
 */
#include <cstdio>
#include <ctime>

#include "engine/svc/Clock.h"
#include "engine/svc/Log.h"
#include "game/data/Util.h"

namespace {

std::string format(const std::tm& tm) {
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return text;
}

// Gives -1 as soon as a character is not a digit. The caller must have checked that the text is
// long enough.
int digits(const std::string& text, size_t at, size_t count) {
    int value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

int daysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 2000 and 2024 are leap years, 1900 is not. The month must be 1 to 12, as it indexes the
    // table.
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// Reads exactly "YYYY-MM-DD HH:MM:SS" into a zeroed broken-down time with daylight saving unknown.
bool readDate(const std::string& text, std::tm& tm) {
    tm = std::tm{};
    // A negative value lets mktime work out daylight saving itself; 0 would claim standard time
    // and could shift summer dates by an hour.
    tm.tm_isdst = -1;
    // The length is tested first, so the fixed positions below all lie inside the text.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':') {
        return false;
    }
    int year = digits(text, 0, 4), month = digits(text, 5, 2), day = digits(text, 8, 2);
    int hour = digits(text, 11, 2), minute = digits(text, 14, 2), second = digits(text, 17, 2);
    // The month range is tested before daysInMonth uses it, and a -1 from digits fails the lower
    // bounds.
    if (year < 0 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour < 0 ||
        hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        return false;
    }
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    return true;
}

// An unreadable date counts as the epoch, a time long past, so that waits on it have run out.
std::time_t readTime(const std::string& text, bool gmt) {
    std::tm tm;
    if (!readDate(text, tm)) {
        engine::logWarning("date: cannot read \"%s\"", text.c_str());
        return 0;
    }
    return gmt ? timegm(&tm) : std::mktime(&tm);
}

std::time_t now() {
    return engine::Clock::instance().now();
}

}  // namespace

std::string Util::nowDateStr() {
    return format(engine::Clock::local(now()));
}

std::string Util::nowGmtDateStr() {
    return format(engine::Clock::utc(now()));
}

std::string Util::futureDateStr(double seconds) {
    // The cast drops any fraction of a second.
    return format(engine::Clock::local(now() + static_cast<std::time_t>(seconds)));
}

double Util::pastTimeCheck(const std::string& date) {
    // Positive for a past date, negative for a future one: an hour ago gives 3600.
    return std::difftime(now(), readTime(date, false));
}

double Util::pastGmtTimeCheck(const std::string& date) {
    return std::difftime(now(), readTime(date, true));
}

double Util::pastTimeCheck2Days(const std::string& from, const std::string& to) {
    return std::difftime(readTime(to, false), readTime(from, false));
}
