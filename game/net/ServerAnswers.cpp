/*
 * Turns the comma-separated text of a server answer into numbers, flags and small structs. A
 * caller first passes the raw body through text(), so that neither isRefusal() nor a reader meets
 * a byte-order mark, and then hands the result to the reader for its request. ownerNo(),
 * downloadList(), adRatio() and failCount() parse through strictInt(), which rejects stray
 * characters; the other readers check the number of fields and convert with Util::toInt. No state
 * is kept between calls.
 */
#include "game/net/ServerAnswers.h"

#include <algorithm>
#include <limits>

#include "game/data/Util.h"

namespace {

constexpr int kDownloadGroup = 5;
constexpr int kStageRankGroup = 3;
constexpr int kWeeklyRankGroup = 4;
constexpr size_t kMinTimeAnswer = 20;

// Line ends count as blanks, so strictInt() accepts "12\r\n" as 12.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::vector<std::string> fields(const std::string& text) {
    return Util::split(text, ',');
}

// How many whole groups the answer holds after its count field, capped by the count it claims.
size_t groupCount(const std::vector<std::string>& f, size_t groupSize) {
    if (f.empty()) return 0;
    int claimed = Util::toInt(f[0]);
    if (claimed <= 0) return 0;
    // The smaller number wins: a claimed 3 with seven fields and groups of three gives min(3, 6 /
    // 3) = 2. The empty check above also keeps the unsigned f.size() - 1 from wrapping.
    return std::min(static_cast<size_t>(claimed), (f.size() - 1) / groupSize);
}

// Does no bounds check: the caller must make sure that from + count lies inside the text, as
// isDateText() does by testing the length first.
bool digitsAt(const std::string& text, size_t from, size_t count, int lo, int hi) {
    int value = 0;
    for (size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return value >= lo && value <= hi;
}

}  // namespace

std::string ServerAnswers::text(const std::string& body) {
    if (body.rfind("\xEF\xBB\xBF", 0) == 0) return body.substr(3);
    return body;
}

bool ServerAnswers::isRefusal(const std::string& text) {
    return text == kRefusal;
}

std::optional<int> ServerAnswers::strictInt(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    size_t digitsFrom = i;
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // One more than the int maximum is let through because the sign is applied later:
        // "-2147483648" must pass, while "2147483648" fails the range check below. Stopping here
        // also keeps a long run of digits from overflowing value.
        if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1) return std::nullopt;
    }
    if (i == digitsFrom) return std::nullopt;
    while (i < text.size() && isBlank(text[i])) ++i;
    if (i != text.size()) return std::nullopt;
    if (negative) value = -value;
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
        return std::nullopt;
    return static_cast<int>(value);
}

bool ServerAnswers::isSafeFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    // No slash or question mark gets through, so the name stays a single path segment when
    // ServerRequest::contentFile() builds a path from it.
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
               c == '_' || c == '-';
    });
}

bool ServerAnswers::isDateText(const std::string& t) {
    if (t.size() != 19 || t[4] != '-' || t[7] != '-' || t[10] != ' ' || t[13] != ':' || t[16] != ':')
        return false;
    return digitsAt(t, 0, 4, 1, 9999) && digitsAt(t, 5, 2, 1, 12) && digitsAt(t, 8, 2, 1, 31) &&
           digitsAt(t, 11, 2, 0, 23) && digitsAt(t, 14, 2, 0, 59) && digitsAt(t, 17, 2, 0, 60);
}

std::optional<int> ServerAnswers::ownerNo(const std::string& text) {
    auto value = strictInt(text);
    if (!value || *value <= 0) return std::nullopt;
    return value;
}

std::optional<std::vector<ServerAnswers::DownloadEntry>> ServerAnswers::downloadList(
    const std::string& text) {
    auto f = fields(text);
    if (f.empty()) return std::nullopt;
    auto first = strictInt(f[0]);
    if (!first || *first < 0) return std::nullopt;
    std::vector<DownloadEntry> entries;
    // The count field is also the first field of the first group, hence the start at 0:
    // "1,7,a.png,2,3" gives file 7, "a.png", type 2, version 3. An incomplete last group is left
    // out and a bad group is skipped without losing the others. A lone "0" gives an empty list,
    // which callers can tell from the nullopt of an unreadable answer.
    for (size_t k = 0; k + kDownloadGroup <= f.size(); k += kDownloadGroup) {
        auto fileno = strictInt(f[k + 1]);
        auto type = strictInt(f[k + 3]);
        auto ver = strictInt(f[k + 4]);
        if (!fileno || *fileno <= 0 || !isSafeFileName(f[k + 2]) || !type || !ver) continue;
        entries.push_back({*fileno, f[k + 2], *type, *ver});
    }
    return entries;
}

int ServerAnswers::adRatio(const std::string& text) {
    auto value = strictInt(text);
    // The refusal "-9999" is out of range too and so reads as 0.
    return value && *value >= 0 && *value <= 100 ? *value : 0;
}

std::optional<ServerAnswers::WeeklyResult> ServerAnswers::weeklyResult(const std::string& text) {
    auto f = fields(text);
    if (f.size() < 3) return std::nullopt;
    return WeeklyResult{Util::toInt(f[0]) != 0, Util::toInt(f[1]), Util::toInt(f[2])};
}

std::optional<ServerAnswers::EventBird> ServerAnswers::eventBird(const std::string& text) {
    auto f = fields(text);
    if (f.size() < 4) return std::nullopt;
    return EventBird{Util::toInt(f[0]), Util::toInt(f[1]), Util::toInt(f[2]), Util::toInt(f[3])};
}

std::optional<ServerAnswers::ServerTime> ServerAnswers::serverTime(const std::string& text) {
    if (text.size() < kMinTimeAnswer) return std::nullopt;
    auto f = fields(text);
    if (f.size() != 2 || !isDateText(f[1])) return std::nullopt;
    int weather = Util::toInt(f[0]);
    return ServerTime{weather >= 1 && weather <= 4 ? weather : 1, f[1]};
}

std::optional<int> ServerAnswers::failCount(const std::string& text) {
    // Only digits, "-", blank and tab may appear: a "+" or a line end means the answer is not the count.
    if (text.find_first_not_of("0123456789- \t") != std::string::npos) return std::nullopt;
    return strictInt(text);
}

std::vector<ServerAnswers::StageRankEntry> ServerAnswers::stageRanking(const std::string& text) {
    auto f = fields(text);
    size_t n = groupCount(f, kStageRankGroup);
    std::vector<StageRankEntry> entries;
    int carried = 0;
    int rank = 0;
    for (size_t i = 0; i < n; ++i) {
        const size_t at = 1 + i * kStageRankGroup;
        StageRankEntry e{Util::toInt(f[at]), Util::toInt(f[at + 1]), f[at + 2], 0};
        // The first entry needs its own test, since carried starts at 0 and a positive value would
        // not be below it. Values 90, 70, 70, 20 get ranks 1, 2, 2, 4: the second 70 is not lower
        // and keeps rank 2, and 20 takes its position.
        if (i == 0 || e.value < carried) {
            rank = static_cast<int>(i) + 1;
            carried = e.value;
        }
        e.rank = rank;
        entries.push_back(std::move(e));
    }
    return entries;
}

std::vector<ServerAnswers::WeeklyRankEntry> ServerAnswers::weeklyRanking(const std::string& text) {
    auto f = fields(text);
    size_t n = groupCount(f, kWeeklyRankGroup);
    std::vector<WeeklyRankEntry> entries;
    for (size_t i = 0; i < n; ++i) {
        const size_t at = 1 + i * kWeeklyRankGroup;
        // The rank is the server's own text, not worked out from the scores as in stageRanking().
        entries.push_back({Util::toInt(f[at]), Util::toInt(f[at + 1]), f[at + 2], f[at + 3]});
    }
    return entries;
}
