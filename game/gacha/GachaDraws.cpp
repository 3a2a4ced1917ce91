/*
 * Makes the machine's random choices and picks its level-dependent texts, keeping no state between
 * calls. eggKind settles an egg's kind at refill, and drawPrize later treats that kind as the
 * prize rank to try first. Random numbers come from Util::retRandumNum and prize rows from
 * Util::getPrizeAbout. Lookups in the tables by level go through clampLevel, so a wrong level
 * cannot index outside them.
 */
#include "game/gacha/GachaDraws.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/svc/Log.h"
#include "game/data/Util.h"

namespace GachaDraws {

namespace {

// How many of the 20 pool entries hold each kind 1..5, by machine level.
constexpr int kPools[3][5] = {{17, 3, 0, 0, 0}, {13, 5, 2, 0, 0}, {6, 6, 5, 2, 1}};
// Each row of kPools must add up to this, as 6+6+5+2+1 does. With a smaller sum, some draws would
// match no entry and fall back to kind 1.
constexpr int kPoolSize = 20;
constexpr int kOffsets[] = {-35, -30, -25, -20, -10, 0, 10, 20, 25, 30, 35};
constexpr int kRefillBumpIndex = 23;
constexpr int kKinds = 5;
// Traps kept at the first pick; any other trap is picked once more.
constexpr int kKeptTraps[] = {16, 17, 18, 29, 30};

std::optional<GachaOwed::Prize> pickFrom(const TextRows& rows) {
    if (rows.empty()) return std::nullopt;
    auto pick = [&rows] {
        return rows[static_cast<size_t>(Util::retRandumNum(static_cast<double>(rows.size())))];
    };
    TextRow row = pick();
    int no = std::atoi(row[0].c_str());
    // The second pick is made from all rows and stands whatever it is, even the same trap. With
    // four rows and even draws, a single trap outside the list comes up 1 time in 16 instead of 1
    // in 4.
    if (row[4] == "trap" &&
        std::find(std::begin(kKeptTraps), std::end(kKeptTraps), no) == std::end(kKeptTraps))
        row = pick();
    GachaOwed::Prize prize;
    prize.no = std::atoi(row[0].c_str());
    prize.name = row[1];
    prize.category = row[4];
    prize.categoryNo = std::atoi(row[5].c_str());
    prize.sum = std::atoi(row[6].c_str());
    prize.about = row.size() > 7 ? row[7] : std::string();
    return prize;
}

}  // namespace

int clampLevel(int level) {
    int kept = std::clamp(level, kMinLevel, kMaxLevel);
    if (kept != level) engine::logWarning("gacha: machine level %d is out of range; %d is used", level, kept);
    return kept;
}

int eggKind(int level, int index) {
    // The draw is reduced by each pool share until it falls inside one. At level 2, entry 15 is
    // past the 13 of kind 1, leaving 2, which is below 5, so the kind is 2.
    int entry = Util::retRandumNum(kPoolSize);
    const int* pool = kPools[clampLevel(level) - 1];
    int kind = 1;
    for (int k = 0; k < kKinds; ++k) {
        if (entry < pool[k]) {
            kind = k + 1;
            break;
        }
        entry -= pool[k];
    }
    // Below the top level, one egg of each refill is a kind better than drawn. Those pools end at
    // kind 3, so the result is at most 4.
    if (index == kRefillBumpIndex && clampLevel(level) != kMaxLevel) ++kind;
    return kind;
}

int spawnOffset() {
    return kOffsets[Util::retRandumNum(static_cast<double>(std::size(kOffsets)))];
}

const char* rankLetter(int level) {
    static const char* const kLetters[] = {"C", "B", "A"};
    return kLetters[clampLevel(level) - 1];
}

const char* description(int level) {
    static const char* const kTexts[] = {"いろいろなアイテムが手に入るよ", "レアなアイテムが出るよ",
                                         "レアなアイテムがよく混ざるよ"};
    return kTexts[clampLevel(level) - 1];
}

std::optional<GachaOwed::Prize> drawPrize(int level, int kind) {
    // Kind 4 tries ranks 4, 3, 2 and 1, and the first rank with rows gives the prize.
    for (int rank = std::clamp(kind, 1, kKinds); rank >= 1; --rank) {
        if (auto prize = pickFrom(Util::getPrizeAbout(level, rank))) return prize;
    }
    // The ranks up to the kind have just proved empty, so the rows gathered here come from higher
    // ranks. One pick over all of them favours ranks with more rows.
    TextRows any;
    for (int rank = 1; rank <= kKinds; ++rank) {
        TextRows rows = Util::getPrizeAbout(level, rank);
        any.insert(any.end(), rows.begin(), rows.end());
    }
    auto prize = pickFrom(any);
    if (!prize) engine::logWarning("gacha: no prize of level %d or below; the egg gives nothing", level);
    return prize;
}

std::string prizeName(const std::string& name, int sum) {
    if (sum < 2 || sum > 10) return name;
    char text[128];
    std::snprintf(text, sizeof text, "%s%d回分", name.c_str(), sum);
    return text;
}

}  // namespace GachaDraws
