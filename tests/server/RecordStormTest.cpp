/*
 * Registers 128 owners one by one, then lets 16 threads upload 20 records for each, 2560 in all.
 * An owner belongs to a single thread, so its uploads arrive in a known order and the exact answer
 * to each can be predicted. The threads only count into atomics; the checks on answers, rows and
 * ranking follow the join, and those on bests and totals follow a clean stop.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "ServerProcess.h"
#include "TestDatabase.h"

namespace {

bool isDigits(const std::string& s) {
    // The empty check matters because all_of is true for an empty string.
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// Many owners upload at once over keep-alive connections: every acknowledged record is stored exactly
// once, bests and totals add up, and each owner's failure count follows its own uploads.
TEST(RecordStorm, ParallelUploadsFromManyOwnersLoseNothing) {
    ServerProcess server("rate_limit_per_second = 0\nthreads = 32\n");
    ASSERT_TRUE(server.started());
    constexpr int kThreads = 16;
    constexpr int kOwnersPerThread = 8;
    constexpr int kRecordsPerOwner = 20;

    std::vector<int> ownerNos(kThreads * kOwnersPerThread);
    for (size_t i = 0; i < ownerNos.size(); ++i) {
        // Owner i keeps key number 1000 + i throughout; the uploads and the ranking request below
        // must build the same one.
        std::string answer = server.post("/owners.php", "&ownerName=storm" + std::to_string(i) +
                                                            "&uuid=u&key=" + ServerProcess::keyFor(1000 + i));
        ownerNos[i] = std::atoi(answer.c_str());
        // A fatal check belongs here, before the threads exist: returning while they are joinable
        // would terminate the process.
        ASSERT_GT(ownerNos[i], 0) << answer;
    }

    std::atomic<int> acknowledged{0};
    std::atomic<int> wrongAnswers{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value, since the loop changes it while the threads run.
        threads.emplace_back([&, t] {
            auto client = server.client();
            for (int r = 0; r < kRecordsPerOwner; ++r) {
                for (int k = 0; k < kOwnersPerThread; ++k) {
                    // Thread 2 with k = 3 gets owner 2 * 8 + 3 = 19; the ranges of two threads
                    // never overlap.
                    int i = t * kOwnersPerThread + k;
                    // The last three uploads of every owner are failed catches.
                    bool failed = r >= kRecordsPerOwner - 3;
                    // Owner 5 scores 500 up to 516 in rounds 0 to 16, then 0 in rounds 17 to 19,
                    // where point_record stays at its best, 516.
                    int point = failed ? 0 : i * 100 + r;
                    int shipment = failed ? 0 : 1;
                    std::string body =
                        "&area_no=1&stage_no=3&point=" + std::to_string(point) +
                        "&shipment=" + std::to_string(shipment) +
                        "&point_record=" + std::to_string(i * 100 + (failed ? kRecordsPerOwner - 4 : r)) +
                        "&shipment_record=1&status_info=2&ownerNo=" + std::to_string(ownerNos[i]) +
                        "&key=" + ServerProcess::keyFor(1000 + i);
                    auto res = client.Post("/reg_record.php", body, "application/x-www-form-urlencoded");
                    // The answer is the current run of failures: "0" after a catch, then "1", "2"
                    // and "3" for rounds 17, 18 and 19.
                    std::string expected = failed ? std::to_string(r - (kRecordsPerOwner - 4)) : "0";
                    // Counts any numeric answer, even a wrong number, so a lost upload and a wrong
                    // failure count show up separately.
                    if (res && res->status == 200 && isDigits(res->body)) ++acknowledged;
                    if (!res || res->body != expected) ++wrongAnswers;
                }
            }
        });
    }
    for (auto& th : threads) th.join();

    const int total = kThreads * kOwnersPerThread * kRecordsPerOwner;
    EXPECT_EQ(acknowledged.load(), total);
    EXPECT_EQ(wrongAnswers.load(), 0);
    EXPECT_EQ(TestDatabase::scalar(server.db(), "SELECT COUNT(*) FROM records"), total);

    // The best owner leads with its best record; the list is cut at the configured 100 rows.
    int last = static_cast<int>(ownerNos.size()) - 1;
    std::string ranking = server.post(
        "/stage_ranking.php", "&type=1&area_no=1&stage_no=3&ownerNo=" + std::to_string(ownerNos[last]) +
                                  "&key=" + ServerProcess::keyFor(1000 + last));
    // The last owner is number 127 and its best is 12700 + 16 = 12716, above the 12616 of the
    // next. The answer so starts with the row count, then score, owner number and name.
    std::string top = "100," + std::to_string(last * 100 + kRecordsPerOwner - 4) + "," +
                      std::to_string(ownerNos[last]) + ",storm" + std::to_string(last) + ",";
    // rfind from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(ranking.rfind(top, 0), 0u) << ranking.substr(0, 80);
    size_t commas = static_cast<size_t>(std::count(ranking.begin(), ranking.end(), ','));
    // One count and 100 rows of three fields make 301 values, which 300 commas separate.
    EXPECT_EQ(commas, 300u);

    // The SQLite store folds catches into the bests and totals in bulk; a clean stop leaves them whole.
    EXPECT_EQ(server.stop(), 0);
    EXPECT_EQ(TestDatabase::scalar(server.db(),
                                   "SELECT COUNT(*) FROM stage_bests WHERE area_no = 1 AND stage_no = 3"),
              kThreads * kOwnersPerThread);
    // 128 owners with 17 good catches of one shipment each make 2176. The sum takes in all weeks,
    // so a run across a change of week still adds up.
    EXPECT_EQ(TestDatabase::scalar(server.db(), "SELECT SUM(sum_shipment) FROM weekly_totals"),
              kThreads * kOwnersPerThread * (kRecordsPerOwner - 3));
}
