/*
 * Works out the wait before the next list fetch and the decision to delete content from a visit
 * count and flags kept in the settings, so both outlast a restart.
 */
#include "game/net/DownloadRetry.h"

#include <algorithm>

#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"

namespace {

std::string today() {
    return Util::nowDateStr().substr(0, 10);
}

}  // namespace

float DownloadRetry::pauseBeforeList() {
    int visits = settings::reload_count.get();
    if (visits <= 0 || !settings::dlUnfinished.get()) return 0;
    float pause = kFirstPause;
    // Visits 1, 2 and 3 give 2, 4 and 8 seconds; the sixth reaches 64, which ends the loop and is
    // cut to 60 below.
    for (int i = 1; i < visits && pause < kLongestPause; ++i) pause *= 2;
    return std::min(pause, kLongestPause);
}

void DownloadRetry::noteVisit(bool unfinished, bool contentFailed) {
    settings::dlUnfinished.set(unfinished);
    settings::dlContentFailed.set(unfinished && contentFailed);
    settings::flush();
}

bool DownloadRetry::shouldForgetAll() {
    return settings::reload_count.get() > kMaxReloads && settings::dlContentFailed.get() &&
           settings::dlResetDay.get() != today();
}

void DownloadRetry::noteForgetAll() {
    settings::dlResetDay.set(today());
    settings::dlContentFailed.set(false);
    settings::flush();
}
