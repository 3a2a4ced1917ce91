// Uploads append to the log and the SQLite store folds them into the bests and totals in bulk: answers
// must not tell folded catches from unfolded ones, across a clean stop and across a crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <thread>

#include "ServerProcess.h"
#include "TestDatabase.h"
#include "server/CatchTail.h"

// failuresAfter joins the run already in the tables with the sums of newer catches. If those hold
// no success the runs add up, 3 and 2 giving 5; if they do, only the failures after the last
// success count, so 1, 0, 0 on top of 3 gives 2.
TEST(CatchTail, FailureRunAfterTheTailOnTopOfTheFoldedRun) {
    struct Case {
        const char* name;
        std::vector<int64_t> shipments;  // 0 is a failed catch
        // The run stored before the tail begins.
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
        int64_t recordNo = 0;
        // Owner 7 on area 1, stage 2, in week 2900; the record numbers rise from 1, in the order
        // of the log.
        for (int64_t shipment : c.shipments)
            tail.add({7, 1, 2, 2900, 10 * shipment, shipment, 5, shipment}, ++recordNo);
        EXPECT_EQ(CatchTail::failuresAfter(c.folded, *tail.stage(1, 2, 7)), c.expected) << c.name;
    }
    // Owner 7 collects 30 + 10 = 40 points for the week while the stage best stays 30. Owner 8 is
    // on the same stage in another week, so the stage has two owners but the weeks stay apart.
    CatchTail tail;
    tail.add({7, 1, 2, 2900, 30, 3, 30, 3}, 1);
    tail.add({7, 1, 2, 2900, 10, 1, 10, 1}, 2);
    tail.add({8, 1, 2, 2901, 5, 1, 50, 1}, 3);
    EXPECT_EQ(tail.stage(1, 2, 7)->bestPoint, 30) << "bests never go down";
    EXPECT_EQ(tail.stageOwners(1, 2)->owners.size(), 2u);
    EXPECT_EQ(tail.weekOwners(2900)->at(7).points, 40);
    EXPECT_EQ(tail.weekOwners(2901)->count(7), 0u);
}

// Folding the oldest part of the sums and taking it out must leave what the newer part alone sums to:
// every run of up to five catches and failures, cut at every point, on top of a stored run.
TEST(CatchTail, TakingOutAFoldedPartLeavesTheNewerCatchesAlone) {
    // Not zero, so a stored run that is wrongly dropped, kept or added twice changes the result.
    constexpr int kStored = 4;
    for (int length = 1; length <= 5; ++length) {
        // Bit i of the pattern tells whether catch i shipped something: pattern 5 of length 3 is
        // catch, failure, catch. With all lengths and cuts this makes 258 cases.
        for (int pattern = 0; pattern < (1 << length); ++pattern) {
            for (int cut = 1; cut <= length; ++cut) {
                CatchTail whole, older, newer;
                for (int i = 0; i < length; ++i) {
                    const int64_t shipment = (pattern >> i) & 1;
                    // Points differ from catch to catch, so taking out the wrong one shows in the
                    // sums.
                    const CatchTail::Catch c{7, 1, 2, 2900, 10 + i, shipment, 10 + i, shipment};
                    whole.add(c, i + 1);
                    (i < cut ? older : newer).add(c, i + 1);
                }
                const std::string name = "pattern " + std::to_string(pattern) + " of " +
                                         std::to_string(length) + ", cut at " + std::to_string(cut);
                // The run as a fold of the older part would store it. For catch, failure, failure
                // cut at 2, the older part gives 1, and the one failure left then makes it 2.
                const int folded = CatchTail::failuresAfter(kStored, *older.stage(1, 2, 7));
                // Records are numbered from 1, so cut is both how many catches the older part has
                // and the number of its last one.
                whole.remove(older, cut);
                ASSERT_EQ(whole.catches(), length - cut) << name;
                // When all is taken out the entries must vanish, not stay behind as zeros. The
                // newer tail is empty too, so the comparisons below would follow null pointers.
                if (cut == length) {
                    EXPECT_EQ(whole.stage(1, 2, 7), nullptr) << name << ": nothing left";
                    EXPECT_EQ(whole.weekOwners(2900), nullptr) << name;
                    continue;
                }
                // Both sides start from the same folded run, so a difference means the removal
                // lost track of the newer failures or of a success that ended the run.
                EXPECT_EQ(CatchTail::failuresAfter(folded, *whole.stage(1, 2, 7)),
                          CatchTail::failuresAfter(folded, *newer.stage(1, 2, 7)))
                    << name;
                EXPECT_EQ(whole.weekOwners(2900)->at(7).points, newer.weekOwners(2900)->at(7).points) << name;
                EXPECT_EQ(whole.weekOwners(2900)->at(7).shipments, newer.weekOwners(2900)->at(7).shipments)
                    << name;
            }
        }
    }
}

// A stage's best few are the best of every owner's best, whatever the order of the offers.
TEST(CatchTail, TheBestFewAreTheBestOfEveryOwnersBest) {
    // A plain map of each owner's best serves as the reference; it is sorted once at the end and
    // compared with what the bounded structure kept along the way.
    CatchTail::TopBests top;
    std::map<int, int64_t> bests;
    // The fixed seed repeats the same draws, so a failure can be reproduced.
    std::mt19937 random(11);
    for (int i = 0; i < 20000; ++i) {
        const int owner = std::uniform_int_distribution<int>(1, 3000)(random);
        // Bests rise with time and tie often, so owners enter, leave and tie at the edge.
        const int64_t best = i / 40 + std::uniform_int_distribution<int>(0, 50)(random);
        // A best never falls, so a lower draw offers the old best again, and the structure has to
        // take such repeats without listing the owner twice.
        bests[owner] = std::max(bests.count(owner) ? bests[owner] : 0, best);
        top.offer(owner, bests[owner]);
    }
    std::vector<std::pair<int64_t, int>> expected;
    // Scores are negated so that plain ascending order puts the highest first and, on a tie, the
    // lower owner number: 50 by owners 9 and 4 sorts as (-50, 4), (-50, 9).
    for (const auto& [owner, best] : bests) expected.push_back({-best, owner});
    std::sort(expected.begin(), expected.end());
    // Relies on at least kKept owners having been drawn; with fewer, resize would pad the list
    // with zero entries.
    expected.resize(CatchTail::TopBests::kKept);
    std::vector<std::pair<int64_t, int>> kept;
    for (const auto& entry : top.order()) kept.push_back({-entry.score, entry.owner});
    EXPECT_EQ(kept, expected);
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
    // d fails twice and then catches, so its run goes 1, 2, 0. a ends with two failures on stage
    // 1, a run that is carried on after the reopening below.
    EXPECT_EQ(runs, (std::vector<int>{0, 0, 0, 1, 2, 0, 1, 2, 0}));

    // Turns the four lists into text such as "90:d 40:b ", so the same check serves before and
    // after the store is reopened and a mismatch is easy to read.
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
    // The limit of 3 drops a from stage 1, and b stands before c on their tie by the lower owner
    // number. Over the week b has 40 + 25 = 65 points and 2 + 1 = 3 shipments, level with d and
    // again listed first.
    const std::vector<std::string> expected = {"90:d 40:b 40:c ", "25:b ", "90:d 65:b 40:c 10:a ",
                                               "3:b 3:d "};
    EXPECT_EQ(answers(*store), expected);
    // Without this the assignment would open the new store while the old one still held the
    // database.
    store.reset();
    store = TestDatabase::open(db);
    ASSERT_TRUE(store);
    EXPECT_EQ(answers(*store), expected);
    // Two failures came before the reopening, so this one makes three: the run was read back from
    // the tables.
    EXPECT_EQ(store->recordCatch(owners[0], {1, 1, 0, 0, 0, 0, 2}, kWeek, 0), 3) << "a's run goes on";
    auto places = store->takeWeeklyPlaces(owners[2], kWeek, 1);
    ASSERT_TRUE(places);
    // c's 40 points are behind d's 90 and b's 65.
    EXPECT_EQ(places->pointPlace, 3);
    // a and c both shipped 1, behind b and d with 3. Place 3 means that only owners with more are
    // counted, so the tie with a does not push c down to 4.
    EXPECT_EQ(places->shipmentPlace, 3);
}

// A crash before the fold loses nothing acknowledged: the log is the truth, summed again at the start.
TEST(CatchFold, CrashBeforeTheFoldLosesNoAcknowledgedUpload) {
    if (TestDatabase::onPostgres()) GTEST_SKIP() << "PostgreSQL stores each upload whole";
    // A shipment of 0 makes the upload a failure, yet it carries a point_record of 7, which the
    // ranking at the end must still show.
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
    // Each answer is the length of the failure run so far, so five uploads answer 1 to 5.
    for (int i = 1; i <= 5; ++i) ASSERT_EQ(first.post("/reg_record.php", failed(ownerNo)), std::to_string(i));
    // Ends the server without the clean stop that would leave everything folded.
    first.crash();

    ServerProcess second("rate_limit_per_second = 0\n", [&](const std::string& db) {
        const std::string path = db.substr(std::string("sqlite:").size());
        // Committed transactions can still be in the -wal file alone, so copying just the database
        // could lose acknowledged uploads. It is copied only if there is one.
        for (const char* suffix : {"", "-wal"})
            if (std::filesystem::exists(first.dbPath() + suffix))
                std::filesystem::copy_file(first.dbPath() + suffix, path + suffix);
    });
    ASSERT_TRUE(second.started());
    // Read straight from the table before any new upload, so the 5 must come from the fold at the
    // start.
    EXPECT_EQ(TestDatabase::scalar(second.db(), "SELECT fail_count FROM stage_bests"), 5)
        << "folded at the start";
    // The sixth failure goes on from the recovered run and does not start again at 1.
    EXPECT_EQ(second.post("/reg_record.php", failed(ownerNo)), "6");
    EXPECT_EQ(
        second.post("/stage_ranking.php", "&type=1&area_no=1&stage_no=1&ownerNo=" + std::to_string(ownerNo) +
                                              "&key=" + ServerProcess::keyFor(1)),
        "1,7," + std::to_string(ownerNo) + ",a");
}

// Rankings and failure runs read while part of the catches is folded and part is not, with folded tops
// full and owners entering them from the sums, against the same answers worked out from every catch.
TEST(CatchFold, AnswersMatchEveryCatchWhileFoldsComeInSlices) {
    if (TestDatabase::onPostgres()) GTEST_SKIP() << "PostgreSQL stores each upload whole";
    // Six owners compete for three places, so the lists keep leaving someone out.
    constexpr int kLimit = 3;
    constexpr long kWeeks[] = {2900, 2901};
    TempDir dir;
    const std::string db = TestDatabase::create(dir.path());
    auto store = TestDatabase::open(db);
    ASSERT_TRUE(store);
    std::vector<int> owners;
    for (const char* name : {"a", "b", "c", "d", "e", "f"})
        owners.push_back(*store->createOwner(name, name, name, 0));

    // The defaulted comparison orders by owner and then stage, which is all std::map needs of a
    // key.
    struct Key {
        int owner, stage;
        auto operator<=>(const Key&) const = default;
    };
    // The reference answers: best per owner and stage, failure run per owner and stage, points and
    // shipments per week and owner. They are not reset when the store is reopened, so the store
    // has to match the whole history each time.
    std::map<Key, int64_t> bests;
    std::map<Key, int> runs;
    std::map<std::pair<long, int>, std::pair<int64_t, int64_t>> totals;
    std::mt19937 random(7);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    // Counts on across the calls of play, so scores go on rising from one call to the next.
    int drawn = 0;
    // Draws a catch, gives it to the store and applies it to the reference in the same step,
    // comparing the failure run at once. The rankings are left to check, since comparing them
    // after each of 20000 catches would be slow.
    auto play = [&](int catches) {
        for (int i = 0; i < catches; ++i, ++drawn) {
            const int owner = owners[static_cast<size_t>(pick(0, 5))];
            const int stage = pick(1, 2);
            const long week = kWeeks[pick(0, 1)];
            // Zero, drawn about one time in four, is a failed catch and makes the point zero too.
            // A shipment of 3 is worth 3 to 120 points at the start and 123 to 240 by catch 20000.
            const int64_t shipment = pick(0, 3);
            // Later catches tend to score more, so owners keep entering the tops.
            const int64_t point = shipment * (drawn / 500 + pick(1, 40));
            auto run = store->recordCatch(owner, {1, stage, point, shipment, point, shipment, 2}, week, 0);
            ASSERT_TRUE(run);
            Key key{owner, stage};
            bests[key] = std::max(bests.count(key) ? bests[key] : 0, point);
            // A success sets the run to 0; a first failure on a new key counts up from the 0 the
            // map creates.
            runs[key] = shipment == 0 ? runs[key] + 1 : 0;
            ASSERT_EQ(*run, runs[key]) << "catch " << drawn;
            auto& total = totals[{week, owner}];
            total.first += point;
            total.second += shipment;
        }
    };
    // Highest score first, on a tie the lower owner number first, cut at kLimit: the order the
    // store has to follow. The list is taken by value, so sorting it leaves the caller's alone.
    auto top = [&](std::vector<std::pair<int64_t, int>> scores) {
        std::sort(scores.begin(), scores.end(), [](const auto& x, const auto& y) {
            return x.first != y.first ? x.first > y.first : x.second < y.second;
        });
        std::string text;
        for (size_t i = 0; i < scores.size() && i < kLimit; ++i)
            text += std::to_string(scores[i].first) + ":" + std::to_string(scores[i].second) + " ";
        return text;
    };
    // Writes the store's rows in the same form as top, so the two compare as strings.
    auto said = [](const std::vector<Storage::RankRow>& rows) {
        std::string text;
        for (const auto& r : rows) text += std::to_string(r.score) + ":" + std::to_string(r.ownerNo) + " ";
        return text;
    };
    // Compares six lists: two stages, and two weeks by points and by shipments. An owner with
    // nothing but failures stays in the reference with a score of 0.
    auto check = [&](const std::string& when) {
        for (int stage : {1, 2}) {
            std::vector<std::pair<int64_t, int>> scores;
            for (const auto& [key, best] : bests)
                if (key.stage == stage) scores.push_back({best, key.owner});
            EXPECT_EQ(said(store->stageRanking(1, stage, kLimit)), top(scores))
                << when << ", stage " << stage;
        }
        for (long week : kWeeks) {
            for (bool points : {true, false}) {
                std::vector<std::pair<int64_t, int>> scores;
                for (const auto& [key, total] : totals)
                    if (key.first == week)
                        scores.push_back({points ? total.first : total.second, key.second});
                auto list = points ? Storage::WeeklyList::Points : Storage::WeeklyList::Shipment;
                EXPECT_EQ(said(store->weeklyRanking(week, list, kLimit)), top(scores))
                    << when << ", week " << week << (points ? " points" : " shipments");
            }
        }
    };

    // A small start, checked before the first reopening moves the answers from memory to the
    // tables.
    play(40);
    check("nothing folded");
    store.reset();
    store = TestDatabase::open(db);
    ASSERT_TRUE(store);
    check("everything folded");
    // More than a slice: the quiet moment after it folds the oldest part first.
    play(20000);
    check("a long tail");
    // A pause without uploads lets folding proceed. How far it gets does not matter to the check:
    // the answers must be the same at any point of it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    check("after slices folded");
    // The tops now come from folded tables, and new catches in memory have to push owners into
    // them.
    play(300);
    check("a short tail on full tops");
    store.reset();
    store = TestDatabase::open(db);
    ASSERT_TRUE(store);
    check("reopened");
    // Uploads after the reopening add to bests, runs and totals read back from the tables, so a
    // value restored wrongly shows up here.
    play(100);
    check("after the reopening");
}
