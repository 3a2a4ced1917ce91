#pragma once

// When the title screen fetches the download list again after a visit of the download screen that left
// files pending, and when it deletes all content to start over. Main thread only.
class DownloadRetry {
public:
    // Start-ups in a row that ended in the download before everything may be fetched anew.
    static constexpr int kMaxReloads = 5;
    static constexpr float kFirstPause = 2;
    static constexpr float kLongestPause = 60;

    // Seconds to wait before the download list: none unless the last visit left files pending, then
    // doubling with every visit in a row.
    static float pauseBeforeList();
    // What the visit that just ended left behind: `unfinished` when files stayed pending,
    // `contentFailed` when one of them arrived but failed its checks (as opposed to a failed transfer).
    static void noteVisit(bool unfinished, bool contentFailed);
    // All content is deleted only after more than kMaxReloads visits in a row, when stored content
    // failed its checks (never for network errors, which a new download cannot mend) and at most once a
    // day.
    static bool shouldForgetAll();
    // Records today as the day of the last full reset.
    static void noteForgetAll();
};
