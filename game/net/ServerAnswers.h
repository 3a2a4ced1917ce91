#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Readers of the game server's answers. Each takes the answer text (see text()) and gives what the
// screens store, or nothing when the answer cannot be trusted; none of them reads past the fields the
// answer has. Pure functions.
class ServerAnswers {
public:
    // The server's general refusal (maintenance or a bad request).
    static constexpr const char* kRefusal = "-9999";

    // The body as text, without a leading UTF-8 byte-order mark.
    static std::string text(const std::string& body);
    static bool isRefusal(const std::string& text);

    // Optional blanks, an optional sign, at least one digit, optional blanks, inside the int range.
    static std::optional<int> strictInt(std::string_view text);
    // Plain base names only: [A-Za-z0-9._-]+, not "." or "..".
    static bool isSafeFileName(const std::string& name);
    // "YYYY-MM-DD HH:MM:SS" with every field in its range.
    static bool isDateText(const std::string& text);

    // Registration: a positive owner number, or nothing.
    static std::optional<int> ownerNo(const std::string& text);

    struct DownloadEntry {
        int fileno = 0;
        std::string name;
        int type = 0;
        int ver = 0;
    };
    // Nothing when the first field is not a whole number of 0 or more; otherwise every complete group
    // of five fields with a positive file number, a safe name and integer type and version.
    static std::optional<std::vector<DownloadEntry>> downloadList(const std::string& text);

    // 0..100, anything else 0.
    static int adRatio(const std::string& text);

    struct WeeklyResult {
        bool updated = false;
        int pointRank = 0;
        int shipmentRank = 0;
    };
    // Nothing when the answer has fewer than three fields.
    static std::optional<WeeklyResult> weeklyResult(const std::string& text);

    struct EventBird {
        int area = 0;
        int stage = 0;
        int kind = 0;
        int hour = 0;
    };
    // Nothing when the answer has fewer than four fields.
    static std::optional<EventBird> eventBird(const std::string& text);

    struct ServerTime {
        int weather = 1;
        std::string gmt;
    };
    // Nothing unless the answer is at least 20 characters of a weather number and a well-formed date;
    // a weather number outside 1..4 reads as 1.
    static std::optional<ServerTime> serverTime(const std::string& text);

    // Record upload: the stage's failure count (blanks or tabs, an optional "-", digits), or nothing.
    static std::optional<int> failCount(const std::string& text);

    struct StageRankEntry {
        int value = 0;
        int ownerNo = 0;
        std::string nickname;
        int rank = 0;
    };
    // At most as many entries as the answer has groups; ties share a rank, the next lower value takes
    // its position (50, 50, 40 -> 1, 1, 3).
    static std::vector<StageRankEntry> stageRanking(const std::string& text);

    struct WeeklyRankEntry {
        int score = 0;
        int ownerNo = 0;
        std::string nickname;
        std::string rank;
    };
    static std::vector<WeeklyRankEntry> weeklyRanking(const std::string& text);
};
