/*
 * Forwards each analytics call to the log under its own name, without looking at the append's
 * result, and answers the installed-app question from a text setting.
 */
#include "game/host/GrowthBeatManager.h"

#include <sstream>

#include "game/host/AnalyticsLog.h"
#include "game/host/HostKeys.h"

void GrowthBeatManager::sendUserId(int ownerNo) {
    AnalyticsLog::append("GBMsendUserId", ownerNo);
}

void GrowthBeatManager::sendLoginCnt(int loginDays) {
    AnalyticsLog::append("GBMsendLoginCnt", loginDays);
}

void GrowthBeatManager::sendAppId(const std::string& appId) {
    AnalyticsLog::append("GBMsendAppId", appId);
}

void GrowthBeatManager::sendEventId(const std::string& eventId) {
    AnalyticsLog::append("GBMsendEventId", eventId);
}

bool GrowthBeatManager::checkApplist(const std::string& packageName) {
    if (packageName.empty()) return false;
    std::string list = HostKeys::installedApps.get();
    // Commas become blanks so that stream extraction splits on both and skips empty items:
    // "a.b,,c.d" yields two names. Only a whole name matches, so "a.b" does not find "a.bc".
    for (char& c : list) {
        if (c == ',') c = ' ';
    }
    std::istringstream names(list);
    std::string name;
    while (names >> name) {
        if (name == packageName) return true;
    }
    return false;
}
