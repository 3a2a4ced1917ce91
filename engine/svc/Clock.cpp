/*
 * Supplies the time either as system time plus an offset or as a fixed value, depending on fixed_.
 * One mutex guards these fields, and step moves whichever value is in use. The calendar
 * conversions are static and do not touch that state.
 */
#include "engine/svc/Clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>

namespace engine {
namespace {

double systemSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

Clock& Clock::instance() {
    static Clock clock;
    return clock;
}

std::time_t Clock::now() const {
    // floor rounds down before 1970 as well, where a plain cast would round towards zero: -0.5
    // becomes -1.
    return static_cast<std::time_t>(std::floor(nowPrecise()));
}

double Clock::nowPrecise() const {
    std::lock_guard lock(mutex_);
    return fixed_ ? fixedAt_ : systemSeconds() + offset_;
}

void Clock::fixAt(std::time_t utc) {
    std::lock_guard lock(mutex_);
    fixed_ = true;
    fixedAt_ = static_cast<double>(utc);
}

bool Clock::fixAtLocal(const std::string& localDate) {
    auto t = parseLocal(localDate);
    if (!t) return false;
    // fixAt takes the mutex itself; it is not recursive, so it must not be held here.
    fixAt(*t);
    return true;
}

void Clock::step(double seconds) {
    std::lock_guard lock(mutex_);
    if (fixed_)
        fixedAt_ += seconds;
    else
        offset_ += seconds;
}

void Clock::release() {
    std::lock_guard lock(mutex_);
    fixed_ = false;
    offset_ = 0;
}

bool Clock::isFixed() const {
    std::lock_guard lock(mutex_);
    return fixed_;
}

std::tm Clock::local(std::time_t t) {
    std::tm out{};
    // The _r form fills the caller's struct instead of a static one shared between threads.
    localtime_r(&t, &out);
    return out;
}

std::tm Clock::utc(std::time_t t) {
    std::tm out{};
    gmtime_r(&t, &out);
    return out;
}

std::optional<std::time_t> Clock::parseLocal(const std::string& localDate) {
    int year, month, day, hour, minute, second;
    char rest;
    // The final %c catches trailing text: "2024-01-02 03:04:05x" yields 7 matches and "2024-01-02
    // 03:04" yields 5, so only exactly 6 is accepted.
    if (std::sscanf(localDate.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &year, &month, &day, &hour, &minute,
                    &second, &rest) != 6)
        return std::nullopt;
    // Second 60 passes and mktime carries it on: 12:00:60 becomes 12:01:00, while 23:59:60 changes
    // the day and is refused below.
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60 ||
        hour < 0 || minute < 0 || second < 0)
        return std::nullopt;
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // Let the C library decide whether daylight saving applies at that instant.
    tm.tm_isdst = -1;
    std::time_t t = std::mktime(&tm);
    // mktime rolls impossible days over ("02-31" becomes March); such dates are refused.
    if (tm.tm_mday != day || tm.tm_mon != month - 1) return std::nullopt;
    return t;
}

}  // namespace engine
