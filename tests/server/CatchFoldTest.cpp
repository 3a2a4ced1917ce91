// Uploads append to the log and the SQLite store folds them into the bests and totals in bulk: answers
// must not tell folded catches from unfolded ones, across a clean stop and across a crash.
#include <gtest/gtest.h>

#include <filesystem>

#include "ServerProcess.h"
#include "TestDatabase.h"
#include "server/CatchTail.h"

TEST(CatchTail, FailureRunAfterTheTailOnTopOfTheFoldedRun) {
    struct Case {
        const char* name;
        std::vector<int64_t> shipments;  // 0 is a failed catch
        int folded;
        int expected;
    };
    const Case cases[] = {
        {"failures extend the folded run", {0, 0}, 3, 5},
        {"a catch ends it", {0, 1}, 3, 0},
        {"failures after a catch count alone", {1, 0, 0}, 3, 2},
        {"a first failure on a new stage", {0}, 0, 1},
    };
    for (const Case& c : cases) {
        CatchTail tail;
        for (int64_t shipment : c.shipments) tail.add({7, 1, 2, 2900, 10 * shipment, shipment, 5, shipment});
        EXPECT_EQ(CatchTail::failuresAfter(c.folded, *tail.stage(1, 2, 7)), c.expected) << c.name;
    }
    CatchTail tail;
    tail.add({7, 1, 2, 2900, 30, 3, 30, 3});
    tail.add({7, 1, 2, 2900, 10, 1, 10, 1});
    tail.add({8, 1, 2, 2901, 5, 1, 50, 1});
    EXPECT_EQ(tail.stage(1, 2, 7)->bestPoint, 30) << "bests never go down";
    EXPECT_EQ(tail.stageOwners(1, 2).size(), 2u);
    EXPECT_EQ(tail.weekOwners(2900).at(7).points, 40);
    EXPECT_EQ(tail.weekOwners(2901).count(7), 0u);
}

// The same answers from the catches in memory and, after the store is closed and opened again, from
// the tables alone.
TEST(CatchFold, RankingsPlacesAndFailureRunsAreTheSameBeforeAndAfterTheFold) {
    constexpr long kWeek = 2900;
    TempDir dir;
    const std::string db = TestDatabase::create(dir.path());
    auto store = TestDatabase::open(db);
    ASSERT_TRUE(store);
    std::vector<int> owners;
    for (const char* name : {"a", "b", "c", "d"}) owners.push_back(*store->createOwner(name, name, name, 0));
    // b and c tie on stage 1; d has folded nothing yet but leads after its catches.
    const std::vector<std::pair<int, Storage::CatchRecord>> catches = {
        {0, {1, 1, 10, 1, 10, 1, 2}}, {1, {1, 1, 40, 2, 40, 2, 2}}, {2, {1, 1, 40, 1, 40, 1, 2}},
        {3, {1, 1, 0, 0, 0, 0, 2}},   {3, {1, 1, 0, 0, 0, 0, 2}},   {3, {1, 1, 90, 3, 90, 3, 2}},
        {0, {1, 1, 0, 0, 5, 0, 2}},   {0, {1, 1, 0, 0, 5, 0, 2}},   {1, {2, 1, 25, 1, 25, 1, 2}},
    };
    std::vector<int> runs;
    for (const auto& [who, record] : catches)
        runs.push_back(*store->recordCatch(owners[who], record, kWeek, 0));
    EXPECT_EQ(runs, (std::vector<int>{0, 0, 0, 1, 2, 0, 1, 2, 0}));

    auto answers = [&](Storage& s) {
        std::vector<std::vector<Storage::RankRow>> all = {
            s.stageRanking(1, 1, 3), s.stageRanking(2, 1, 10),
            s.weeklyRanking(kWeek, Storage::WeeklyList::Points, 10),
            s.weeklyRanking(kWeek, Storage::WeeklyList::Shipment, 2)};
        std::vector<std::string> text;
        for (const auto& rows : all) {
            std::string line;
            for (const auto& r : rows) line += std::to_string(r.score) + ":" + r.nickname + " ";
            text.push_back(line);
        }
        return text;
    };
    const std::vector<std::string> expected = {"90:d 40:b 40:c ", "25:b ", "90:d 65:b 40:c 10:a ",
                                               "3:b 3:d "};
    EXPECT_EQ(answers(*store), expected);
    store.reset();
    store = TestDatabase::open(db);
    ASSERT_TRUE(store);
    EXPECT_EQ(answers(*store), expected);
    EXPECT_EQ(store->recordCatch(owners[0], {1, 1, 0, 0, 0, 0, 2}, kWeek, 0), 3) << "a's run goes on";
    auto places = store->takeWeeklyPlaces(owners[2], kWeek, 1);
    ASSERT_TRUE(places);
    EXPECT_EQ(places->pointPlace, 3);
    EXPECT_EQ(places->shipmentPlace, 3);
}

// A crash before the fold loses nothing acknowledged: the log is the truth, summed again at the start.
TEST(CatchFold, CrashBeforeTheFoldLosesNoAcknowledgedUpload) {
    if (TestDatabase::onPostgres()) GTEST_SKIP() << "PostgreSQL stores each upload whole";
    auto failed = [](int ownerNo) {
        return "&area_no=1&stage_no=1&point=0&shipment=0&point_record=7&shipment_record=0&status_info=2&"
               "ownerNo=" +
               std::to_string(ownerNo) + "&key=" + ServerProcess::keyFor(1);
    };
    ServerProcess first("rate_limit_per_second = 0\n");
    ASSERT_TRUE(first.started());
    const int ownerNo =
        std::atoi(first.post("/owners.php", "&ownerName=a&uuid=u&key=" + ServerProcess::keyFor(1)).c_str());
    ASSERT_GT(ownerNo, 0);
    for (int i = 1; i <= 5; ++i) ASSERT_EQ(first.post("/reg_record.php", failed(ownerNo)), std::to_string(i));
    first.crash();

    ServerProcess second("rate_limit_per_second = 0\n", [&](const std::string& db) {
        const std::string path = db.substr(std::string("sqlite:").size());
        for (const char* suffix : {"", "-wal"})
            if (std::filesystem::exists(first.dbPath() + suffix))
                std::filesystem::copy_file(first.dbPath() + suffix, path + suffix);
    });
    ASSERT_TRUE(second.started());
    EXPECT_EQ(TestDatabase::scalar(second.db(), "SELECT fail_count FROM stage_bests"), 5)
        << "folded at the start";
    EXPECT_EQ(second.post("/reg_record.php", failed(ownerNo)), "6");
    EXPECT_EQ(
        second.post("/stage_ranking.php", "&type=1&area_no=1&stage_no=1&ownerNo=" + std::to_string(ownerNo) +
                                              "&key=" + ServerProcess::keyFor(1)),
        "1,7," + std::to_string(ownerNo) + ",a");
}
