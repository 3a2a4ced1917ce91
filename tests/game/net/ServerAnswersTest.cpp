/*
 * Checks how the text answers of the game server are turned into values, one parser at a time and
 * without any network. A parser that cannot use its text gives no value, an empty list or a fixed
 * fallback, and the tests pin down which of these each one chooses. Many bad inputs are near
 * misses, such as a number with a letter behind it or a list with one field too few.
 */
#include <gtest/gtest.h>

#include "game/net/ServerAnswers.h"

namespace {

using A = ServerAnswers;

}  // namespace

TEST(ServerAnswers, TextDropsOneByteOrderMarkOnly) {
    EXPECT_EQ(A::text("\xEF\xBB\xBF-9999"), "-9999");
    // The mark has to be taken off by text() first, because isRefusal() wants exactly "-9999": a
    // line break or a blank around it is enough to make it no refusal.
    EXPECT_TRUE(A::isRefusal(A::text("\xEF\xBB\xBF-9999")));
    EXPECT_FALSE(A::isRefusal("-9999\n"));
    EXPECT_FALSE(A::isRefusal(" -9999"));
}

TEST(ServerAnswers, RegistrationAcceptsOnlyAPositiveNumber) {
    struct Case {
        const char* body;
        std::optional<int> owner;
    } cases[] = {
        {"42", 42},
        {" 42\n", 42},
        {"\t7 ", 7},
        {"", std::nullopt},
        {"0", std::nullopt},
        {"-3", std::nullopt},
        {"<html>", std::nullopt},
        {"12abc", std::nullopt},
        {"1 2", std::nullopt},
        {"99999999999", std::nullopt},
        {"-", std::nullopt},
    };
    // Blanks around the number are dropped, but the rest has to be a number as a whole: "12abc"
    // does not count as 12. 99999999999 is too large for a 32-bit int and gives nothing instead of
    // a wrapped value.
    for (const auto& c : cases) EXPECT_EQ(A::ownerNo(c.body), c.owner) << c.body;
}

TEST(ServerAnswers, DownloadListNeedsAWholeFirstFieldAndSafeGroups) {
    auto one = A::downloadList("0,12,trap.csv,3,5");
    ASSERT_TRUE(one);
    ASSERT_EQ(one->size(), 1u);
    EXPECT_EQ((*one)[0].fileno, 12);
    EXPECT_EQ((*one)[0].name, "trap.csv");
    EXPECT_EQ((*one)[0].type, 3);
    EXPECT_EQ((*one)[0].ver, 5);
    // A group takes five fields, so the sixth one here begins a group that is never completed and
    // is left out.
    auto six = A::downloadList("0,12,trap.csv,3,5,1");
    ASSERT_TRUE(six);
    EXPECT_EQ(six->size(), 1u);
    auto none = A::downloadList("0");
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());

    // The first field decides about the whole answer: when it is empty, negative or not a plain
    // number, there is no list at all, which differs from the empty list that "0" gives.
    for (const char* bad :
         {"", ",12,trap.csv,3,5", "-1,12,trap.csv,3,5", "<html>", "1x,2,a.png,1,1", "-9999 x"})
        EXPECT_FALSE(A::downloadList(bad)) << bad;

    // Groups that could not be stored safely are skipped; the others stay.
    auto mixed = A::downloadList(
        "0,1,ok.png,1,1,"
        "1,2,../Birds.db,3,1,"
        "2,0,zero.csv,3,1,"
        "3,-4,neg.csv,3,1,"
        "4,5,a/b.png,1,1,"
        "5,6,..,1,1,"
        "6,7,type.png,x,1,"
        "7,8,ver.png,1,2b,"
        "8,9,last.plist,2,3");
    // Of the nine groups the first and the last remain. The others fall to a path in the name, a
    // file number of zero or below, the name "..", or a type or version that is not wholly a
    // number ("x", "2b").
    ASSERT_TRUE(mixed);
    ASSERT_EQ(mixed->size(), 2u);
    EXPECT_EQ((*mixed)[0].name, "ok.png");
    EXPECT_EQ((*mixed)[1].name, "last.plist");
}

TEST(ServerAnswers, SafeFileNamesArePlainBaseNames) {
    for (const char* good : {"a.png", "bird_kinds.csv", "A-1.plist", "x"})
        EXPECT_TRUE(A::isSafeFileName(good));
    // "%2e%2e" is refused as it stands, without being decoded to "..".
    for (const char* bad : {"", ".", "..", "../x", "a/b", "a\\b", "a b", "%2e%2e", "名前.png", "a\n"})
        EXPECT_FALSE(A::isSafeFileName(bad)) << bad;
}

TEST(ServerAnswers, AdvertisingRatioOutsideZeroToHundredIsZero) {
    struct Case {
        const char* body;
        int ratio;
    } cases[] = {{"100", 100}, {"0", 0}, {"37", 37}, {"101", 0},
                 {"-1", 0},    {"", 0},  {"50%", 0}, {"<html>", 0}};
    // A ratio out of range is not clamped to the nearest limit: 101 gives 0, not 100.
    for (const auto& c : cases) EXPECT_EQ(A::adRatio(c.body), c.ratio) << c.body;
}

TEST(ServerAnswers, WeeklyResultAndEventNeedTheirFields) {
    auto weekly = A::weeklyResult("1,4,120");
    ASSERT_TRUE(weekly);
    EXPECT_TRUE(weekly->updated);
    EXPECT_EQ(weekly->pointRank, 4);
    EXPECT_EQ(weekly->shipmentRank, 120);
    // Three zeros are a complete answer that says nothing is new, unlike the short ones below,
    // which give no result.
    EXPECT_FALSE(A::weeklyResult("0,0,0")->updated);
    for (const char* shortBody : {"", "1", "1,4", "<html>"})
        EXPECT_FALSE(A::weeklyResult(shortBody)) << shortBody;

    auto event = A::eventBird("2,3,1,9");
    ASSERT_TRUE(event);
    EXPECT_EQ(event->area, 2);
    EXPECT_EQ(event->stage, 3);
    EXPECT_EQ(event->kind, 1);
    EXPECT_EQ(event->hour, 9);
    EXPECT_EQ(A::eventBird("0,0,0,0")->area, 0);
    for (const char* shortBody : {"", "2,3,1", "-9999"}) EXPECT_FALSE(A::eventBird(shortBody)) << shortBody;
}

TEST(ServerAnswers, ServerTimeNeedsWeatherAndAWellFormedDate) {
    auto good = A::serverTime("3,2026-12-23 11:00:00");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->weather, 3);
    EXPECT_EQ(good->gmt, "2026-12-23 11:00:00");
    // A weather outside the known range or not a number falls back to 1 and does not spoil the
    // date.
    EXPECT_EQ(A::serverTime("7,2026-12-23 11:00:00")->weather, 1);
    EXPECT_EQ(A::serverTime("x,2026-12-23 11:00:00")->weather, 1);
    // "32026-12-23 11:00:00x" is as long as a good answer but has no comma after the weather, so
    // length alone cannot decide.
    for (const char* bad :
         {"3,2026-12-23 11:00:0",  // 19 characters
          "", "-9999", "32026-12-23 11:00:00x", "3,2026-13-23 11:00:00", "3,2026-12-23 25:00:00",
          "3,2026-12-23T11:00:00", "3,2026-12-23 11:00:00,1", "3,<html><body>hello</body>"})
        EXPECT_FALSE(A::serverTime(bad)) << bad;
}

TEST(ServerAnswers, FailCountNeedsDigits) {
    struct Case {
        const char* body;
        std::optional<int> count;
    } cases[] = {{"3", 3},
                 {" 0\t", 0},
                 {"-2", -2},
                 {"", std::nullopt},
                 {"-", std::nullopt},
                 {"1-2", std::nullopt},
                 {" \t", std::nullopt},
                 {"-9999x", std::nullopt},
                 {"3\n<html>", std::nullopt},
                 {"3\n", std::nullopt},
                 {"3\r\n", std::nullopt},
                 {"+3", std::nullopt}};
    // Blanks and tabs are trimmed here but line breaks are not, so "3\n" is refused although an
    // owner number may end that way. A leading minus is accepted, a plus is not.
    for (const auto& c : cases) EXPECT_EQ(A::failCount(c.body), c.count) << c.body;
}

TEST(ServerAnswers, StageRankingTiesShareARankAndCountsAreCapped) {
    // The groups are points, owner number and nickname. Two owners with 50 points share rank 1,
    // and the next one gets rank 3, not 2.
    auto ranks = A::stageRanking("3,50,7,ann,50,8,bob,40,9,cid");
    ASSERT_EQ(ranks.size(), 3u);
    EXPECT_EQ(ranks[0].rank, 1);
    EXPECT_EQ(ranks[1].rank, 1);
    EXPECT_EQ(ranks[2].rank, 3);
    EXPECT_EQ(ranks[2].nickname, "cid");
    EXPECT_EQ(ranks[1].ownerNo, 8);
    // A count larger than the groups sent stops at the last whole group.
    EXPECT_EQ(A::stageRanking("5,50,7,ann,40,8").size(), 1u);
    EXPECT_TRUE(A::stageRanking("-1,50,7,ann").empty());
    EXPECT_TRUE(A::stageRanking("").empty());
    EXPECT_TRUE(A::stageRanking("<html>").empty());

    // Here the rank comes as text in the fourth field of each group instead of being worked out.
    // Nine groups are announced, two are whole, and the lone "100" is dropped.
    auto weekly = A::weeklyRanking("9,300,7,ann,1,200,8,bob,2,100");
    ASSERT_EQ(weekly.size(), 2u);
    EXPECT_EQ(weekly[1].score, 200);
    EXPECT_EQ(weekly[1].rank, "2");
}
