/*
 * Tests the clear rule by itself, without a stage: four text terms are parsed and judged against
 * the birds caught, the feathers and a lookup of earlier catches. One table covers the keywords
 * and their edge cases, and a second test covers the log line for a missing count. Both replace
 * the global log sink and must put it back at the end.
 */
#include <gtest/gtest.h>

#include "engine/svc/Log.h"
#include "game/stage/ClearRule.h"

namespace {

struct Case {
    const char* name;
    // In order: keyword, bird kinds, counts, and for "bird" the mode "sum" or "1". Kinds and
    // counts are split at spaces and paired by place, so "2 5" with "1 1" asks for one of each.
    std::string terms[4];
    std::map<int, int> caught;
    int history;  // birds of each named kind ever caught on the stage
    int feathers;
    bool met;
};

int total(const std::map<int, int>& caught) {
    int n = 0;
    for (const auto& [kind, count] : caught) n += count;
    return n;
}

}  // namespace

TEST(ClearRule, TableOfTermsCatchesHistoryAndFeathers) {
    // Mode "sum" looks at the history alone: 2 caught now and 2 in the history still miss 3. Mode
    // "1" does the opposite: a history of 9 does not help one bird against a count of 2. For
    // "only_bird" the named kinds are added up, so 1 + 1 meets 2.
    const Case cases[] = {
        {"sum met by history", {"bird", "1", "3", "sum"}, {}, 3, 0, true},
        {"sum short of history", {"bird", "1", "3", "sum"}, {{1, 2}}, 2, 0, false},
        {"sum of two kinds, one short", {"bird", "2 5", "1 1", "sum"}, {{2, 1}}, 0, 0, false},
        {"one trap with kinds met", {"bird", "3", "1", "1"}, {{3, 1}, {2, 4}}, 0, 0, true},
        {"one trap with kinds short", {"bird", "3", "2", "1"}, {{3, 1}}, 9, 0, false},
        {"one trap without kinds", {"bird", "", "3", "1"}, {{1, 2}, {2, 1}}, 0, 0, true},
        {"one trap without kinds short", {"bird", "", "3", "1"}, {{1, 2}}, 0, 0, false},
        {"not_bird met", {"not_bird", "4", "2", ""}, {{1, 2}}, 0, 0, true},
        {"not_bird with the named kind", {"not_bird", "4", "2", ""}, {{1, 2}, {4, 1}}, 0, 0, false},
        {"not_bird too few", {"not_bird", "4", "2", ""}, {{1, 1}}, 0, 0, false},
        {"point met", {"point", "", "60", ""}, {}, 0, 60, true},
        {"point short", {"point", "", "60", ""}, {{1, 5}}, 0, 59, false},
        {"only_bird with no bird and count 0", {"only_bird", "5", "0", ""}, {}, 0, 0, true},
        {"only_bird with no bird", {"only_bird", "5", "2", ""}, {}, 0, 0, false},
        {"only_bird one of two kinds", {"only_bird", "5 6", "2", ""}, {{5, 2}}, 0, 0, true},
        {"only_bird both kinds", {"only_bird", "5 6", "2", ""}, {{5, 1}, {6, 1}}, 0, 0, true},
        {"only_bird failed by another kind", {"only_bird", "5 6", "2", ""}, {{5, 2}, {1, 1}}, 0, 0, false},
        {"empty keyword never", {"", "", "", ""}, {{1, 9}}, 9, 999, false},
        {"unknown keyword never", {"star", "", "1", ""}, {{1, 9}}, 9, 999, false},
        {"missing count reads 1: bird/1 without a catch", {"bird", "", "", "1"}, {}, 0, 0, false},
        {"missing count reads 1: bird/1 with one", {"bird", "", "", "1"}, {{1, 1}}, 0, 0, true},
        {"missing count reads 1: point with nothing", {"point", "", "", ""}, {}, 0, 0, false},
        {"missing count of the second kind", {"bird", "2 5", "1", "1"}, {{2, 1}}, 0, 0, false},
        {"missing count of the second kind met", {"bird", "2 5", "1", "1"}, {{2, 1}, {5, 1}}, 0, 0, true},
    };
    // Discards the lines that the rows with missing counts would log.
    engine::setLogSink([](const std::string&) {});
    for (const Case& c : cases) {
        // The lookup ignores the kind it is asked for, so a row gives one history figure for all
        // its kinds.
        CatchFacts facts{c.caught, total(c.caught), c.feathers, [&c](int) { return c.history; }};
        EXPECT_EQ(clearMet(ClearTerms::parse(c.terms), facts), c.met) << c.name;
    }
    engine::setLogSink({});
}

TEST(ClearRule, AMissingCountIsLogged) {
    std::vector<std::string> lines;
    engine::setLogSink([&lines](const std::string& line) { lines.push_back(line); });
    std::string terms[4] = {"point", "", "", ""};
    EXPECT_EQ(ClearTerms::parse(terms).countAt(0), 1);
    // Must happen before `lines` goes out of scope, since the sink holds a reference to it.
    engine::setLogSink({});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("counting 1"), std::string::npos);
}
