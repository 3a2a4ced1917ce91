#pragma once

#include <string>

// Analytics and the installed-app check. On the desktop the analytics calls append to
// "analytics.jsonl" in the data folder and the installed apps come from a setting. Main thread.
class GrowthBeatManager {
public:
    static void sendUserId(int ownerNo);
    static void sendLoginCnt(int loginDays);
    static void sendAppId(const std::string& appId);
    static void sendEventId(const std::string& eventId);
    // True when the package is in the installed-apps setting (empty by default).
    static bool checkApplist(const std::string& packageName);
};
