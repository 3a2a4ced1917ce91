// Two stores open on one database stand for two server processes behind a balancer.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "ServerProcess.h"
#include "TestDatabase.h"

namespace {

class SharedStorage : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string db = TestDatabase::create(dir_.path());
        first_ = TestDatabase::open(db);
        second_ = TestDatabase::open(db);
        ASSERT_TRUE(first_ && second_);
    }

    TempDir dir_;
    std::unique_ptr<Storage> first_;
    std::unique_ptr<Storage> second_;
};

}  // namespace

TEST_F(SharedStorage, WeeklyPlacesAreHandedOutOnceUnderConcurrentAsksFromTwoStores) {
    constexpr long kWeek = 2900;
    auto a = first_->createOwner("a", "u", "ha", 0);
    auto b = second_->createOwner("b", "u", "hb", 0);
    ASSERT_TRUE(a && b);
    ASSERT_TRUE(first_->recordCatch(*a, {1, 1, 50, 2, 50, 2, 2}, kWeek, 0));
    ASSERT_TRUE(second_->recordCatch(*b, {1, 1, 70, 1, 70, 1, 2}, kWeek, 0));

    std::atomic<int> handed{0};
    std::atomic<int> wrong{0};
    std::vector<std::thread> askers;
    for (int t = 0; t < 16; ++t)
        askers.emplace_back([&, t] {
            auto places = (t % 2 ? first_ : second_)->takeWeeklyPlaces(*a, kWeek, 1);
            if (!places) return;
            ++handed;
            if (places->pointPlace != 2 || places->shipmentPlace != 1) ++wrong;
        });
    for (auto& th : askers) th.join();
    EXPECT_EQ(handed.load(), 1);
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_FALSE(second_->takeWeeklyPlaces(*a, kWeek, 2));
    EXPECT_FALSE(first_->takeWeeklyPlaces(*a, kWeek + 1, 2)) << "no records that week";
}

// Uploads of one owner on one stage through both stores at once: the failure run and the best stay
// exact, since each upload updates its row in one step rather than reading and writing it back.
TEST_F(SharedStorage, ConcurrentUploadsThroughTwoStoresKeepTheFailureRunAndTheBest) {
    auto owner = first_->createOwner("a", "u", "ha", 0);
    ASSERT_TRUE(owner);
    // Enough at once that each store writes several batches of the one owner side by side.
    constexpr int kThreads = 32;
    constexpr int kEach = 25;
    std::vector<std::thread> uploaders;
    std::atomic<int> failedWrites{0};
    for (int t = 0; t < kThreads; ++t)
        uploaders.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i)
                if (!(t % 2 ? first_ : second_)->recordCatch(*owner, {1, 1, 0, 0, t * 100 + i, 0, 2}, 1, 0))
                    ++failedWrites;
        });
    for (auto& th : uploaders) th.join();
    EXPECT_EQ(failedWrites.load(), 0);
    auto last = first_->recordCatch(*owner, {1, 1, 0, 0, 0, 0, 2}, 1, 0);
    EXPECT_EQ(last, kThreads * kEach + 1);
    auto ranking = second_->stageRanking(1, 1, 10);
    ASSERT_EQ(ranking.size(), 1u);
    EXPECT_EQ(ranking[0].score, (kThreads - 1) * 100 + kEach - 1);
}
