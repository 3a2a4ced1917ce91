/*
 * Decides what a new calendar day brings: regrown grass, the gacha flags, the login count and the
 * day's bird event. Everything rests on stored settings compared with the local date, and
 * checkGachaStaus also triggers the grass check first.
 */
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"

namespace {

Util::LoginCountReporter loginCountReporter;

// "YYYY-MM-DD..." as the number YYYYMMDD.
int dayNumber(const std::string& date) {
    // Cutting to ten characters drops the time, and the fixed width makes a later day a larger
    // number: 20240309 is below 20240310.
    std::string joined;
    for (const std::string& piece : Util::split(date.substr(0, 10), '-')) joined += piece;
    return Util::toInt(joined);
}

}  // namespace

void Util::setLoginCountReporter(LoginCountReporter reporter) {
    loginCountReporter = std::move(reporter);
}

void Util::regrowGrassOnNewDay() {
    std::string today = nowDateStr();
    std::string last = settings::lastGrassDate.get();
    if (!last.empty() && dayNumber(last) >= dayNumber(today)) return;
    growthGrass(6);
    settings::lastGrassDate.store(today.substr(0, 10));
}

bool Util::checkGachaStaus() {
    regrowGrassOnNewDay();
    bool bonus = settings::isGachaBonus.get();
    bool refresh = settings::isGachaRefresh.get();
    std::string last = settings::lastGachaDate.get();
    // With both flags on there is nothing to renew, and the login count stays as it is.
    if (bonus && refresh) return true;
    // With no stored date the flags go on, but no login day is counted.
    if (last.empty()) {
        settings::isGachaBonus.set(true);
        settings::isGachaRefresh.set(true);
        settings::flush();
        return true;
    }
    std::string today = nowDateStr();
    // The second test keeps a clock set back from granting a new day.
    if (today.substr(0, 10) != last.substr(0, 10) && dayNumber(last) < dayNumber(today)) {
        settings::isGachaBonus.set(true);
        settings::isGachaRefresh.set(true);
        int logins = settings::loginCount.get() + 1;
        settings::loginCount.set(logins);
        settings::flush();
        if (loginCountReporter) loginCountReporter(logins);
        return true;
    }
    return bonus;
}

IntRow Util::getEventBirdInfo() {
    std::string date = settings::lastEventRegDate.get();
    if (date.empty() || settings::isCatchEventBird.get()) return {};
    std::string now = nowDateStr();
    if (now.substr(0, 10) != date.substr(0, 10)) return {};
    int hour = toInt(now.substr(11, 2));
    int from = settings::event_appear_time.get();
    // The window covers eight clock hours: from 9 it runs through 16:59:59. From 20 it ends at
    // midnight, since the date must match. The wider type keeps a huge stored hour from
    // overflowing.
    if (hour < from || hour > static_cast<long long>(from) + 7) return {};
    return {settings::event_area_no.get(), settings::event_stage_no.get(), settings::event_bird_type.get()};
}
