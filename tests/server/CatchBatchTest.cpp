// Uploads that find every writer busy queue up and go into one transaction together, and each still
// gets its own answer.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <thread>
#include <vector>

#include "ServerProcess.h"
#include "TestDatabase.h"
#include "server/PgConnection.h"
#include "server/PostgresStorage.h"

namespace {

constexpr long kWeek = 3100;
const Storage::CatchRecord kFailed{1, 1, 0, 0, 0, 0, 2};

bool waitFor(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

class CatchBatch : public ::testing::Test {
protected:
    struct Queued {
        int ownerNo;
        Storage::CatchRecord record;
    };

    void SetUp() override {
        if (!TestDatabase::onPostgres()) GTEST_SKIP() << "batched commits belong to the PostgreSQL store";
        db_ = TestDatabase::create(dir_.path());
        // One connection, so one writer: what comes while it writes has to queue.
        std::string error;
        store_ = PostgresStorage::open(db_, 1, error);
        ASSERT_TRUE(store_) << error;
        for (const char* name : {"a", "b", "c", "d"}) {
            auto ownerNo = store_->createOwner(name, name, "h", 0);
            ASSERT_TRUE(ownerNo);
            owners_.push_back(*ownerNo);
        }
        // Owner a's week row, for the test to lock.
        ASSERT_TRUE(store_->recordCatch(owners_[0], {1, 1, 5, 1, 5, 1, 2}, kWeek, 0));
    }

    // Locks a's week row from another connection, so that an upload of a's waits in the database while
    // `uploads` queue up behind it one at a time, in this order; then lets them all go.
    std::vector<std::optional<int>> queueBehindABusyBatch(const std::vector<Queued>& uploads) {
        static const PgConnection::Statements none;
        PgConnection holder(db_, none);
        std::vector<std::optional<int>> answers(uploads.size());
        if (!holder.ready() || !holder.exec("BEGIN") ||
            !holder.exec("SELECT 1 FROM weekly_totals WHERE owner_no = " + std::to_string(owners_[0]) +
                         " FOR UPDATE")) {
            ADD_FAILURE() << holder.lastError();
            return answers;
        }
        std::vector<std::thread> threads;
        threads.emplace_back([&] { EXPECT_EQ(store_->recordCatch(owners_[0], kFailed, kWeek, 0), 1); });
        EXPECT_TRUE(waitFor([&] { return store_->load().connectionsInUse == 1; }));
        for (size_t i = 0; i < uploads.size(); ++i) {
            threads.emplace_back([&, i] {
                answers[i] = store_->recordCatch(uploads[i].ownerNo, uploads[i].record, kWeek, 0);
            });
            EXPECT_TRUE(waitFor([&] { return store_->load().waiting == static_cast<int>(i + 1); }));
        }
        EXPECT_TRUE(holder.exec("COMMIT"));
        for (auto& t : threads) t.join();
        return answers;
    }

    int64_t scalar(const std::string& sql) { return TestDatabase::scalar(db_, sql); }
    std::string owner(int i) const { return std::to_string(owners_[i]); }

    TempDir dir_;
    std::string db_;
    std::unique_ptr<Storage> store_;
    std::vector<int> owners_;
};

}  // namespace

TEST_F(CatchBatch, QueuedUploadsAreCommittedInOneTransactionEachWithItsOwnFailureRun) {
    const int b = owners_[1];
    const int d = owners_[3];
    auto answers = queueBehindABusyBatch({{b, kFailed},
                                          {b, kFailed},
                                          {d, {2, 3, 0, 0, 0, 0, 2}},
                                          {b, {1, 1, 30, 2, 30, 2, 2}},
                                          {b, kFailed},
                                          {b, {1, 2, 0, 0, 0, 0, 2}}});
    const std::vector<std::optional<int>> expected = {1, 2, 1, 0, 1, 1};
    EXPECT_EQ(answers, expected);
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT xmin::text) FROM records WHERE owner_no IN (" + owner(1) + ", " +
                     owner(3) + ")"),
              1)
        << "one commit for the queued uploads";
    EXPECT_EQ(scalar("SELECT fail_count FROM stage_bests WHERE owner_no = " + owner(1) +
                     " AND area_no = 1 AND stage_no = 1"),
              1);
    auto ranking = store_->stageRanking(1, 1, 10);
    ASSERT_EQ(ranking.size(), 2u);
    EXPECT_EQ(ranking[0].ownerNo, b);
    EXPECT_EQ(ranking[0].score, 30);
}

// An upload the database refuses (here: the week's points would overflow) fails on its own; the
// others of its batch are stored with the answers they would have had alone.
TEST_F(CatchBatch, AnUploadThatCannotBeStoredFailsAloneAndLeavesNothingBehind) {
    constexpr int64_t kMost = std::numeric_limits<int64_t>::max();
    const int b = owners_[1];
    const int c = owners_[2];
    const int d = owners_[3];
    ASSERT_TRUE(store_->recordCatch(c, {1, 1, kMost, 1, kMost, 1, 2}, kWeek, 0));
    auto answers = queueBehindABusyBatch(
        {{b, kFailed}, {c, {1, 1, 1, 0, 1, 0, 2}}, {b, kFailed}, {d, {1, 1, 9, 1, 9, 1, 2}}});
    const std::vector<std::optional<int>> expected = {1, std::nullopt, 2, 0};
    EXPECT_EQ(answers, expected);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM records WHERE owner_no = " + owner(2)), 1);
    EXPECT_EQ(scalar("SELECT sum_point FROM weekly_totals WHERE owner_no = " + owner(2)), kMost);
    EXPECT_EQ(scalar("SELECT fail_count FROM stage_bests WHERE owner_no = " + owner(2)), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM records WHERE owner_no IN (" + owner(1) + ", " + owner(3) + ")"),
              3);
    EXPECT_EQ(store_->recordCatch(b, kFailed, kWeek, 0), 3);
}
