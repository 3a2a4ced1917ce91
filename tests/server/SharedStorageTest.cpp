// Two stores open on one database stand for two server processes behind a balancer.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "ServerProcess.h"
#include "TestDatabase.h"

TEST(SharedStorage, WeeklyPlacesAreHandedOutOnceUnderConcurrentAsksFromTwoStores) {
    TempDir dir;
    const std::string db = TestDatabase::create(dir.path());
    auto first = TestDatabase::open(db);
    auto second = TestDatabase::open(db);
    ASSERT_TRUE(first && second);
    constexpr long kWeek = 2900;
    auto a = first->createOwner("a", "u", "h", 0);
    auto b = second->createOwner("b", "u", "h", 0);
    ASSERT_TRUE(a && b);
    ASSERT_TRUE(first->recordCatch(*a, {1, 1, 50, 2, 50, 2, 2}, kWeek, 0));
    ASSERT_TRUE(second->recordCatch(*b, {1, 1, 70, 1, 70, 1, 2}, kWeek, 0));

    std::atomic<int> handed{0};
    std::atomic<int> wrong{0};
    std::vector<std::thread> askers;
    for (int t = 0; t < 16; ++t)
        askers.emplace_back([&, t] {
            auto places = (t % 2 ? first : second)->takeWeeklyPlaces(*a, kWeek, 1);
            if (!places) return;
            ++handed;
            if (places->pointPlace != 2 || places->shipmentPlace != 1) ++wrong;
        });
    for (auto& th : askers) th.join();
    EXPECT_EQ(handed.load(), 1);
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_FALSE(second->takeWeeklyPlaces(*a, kWeek, 2));
    EXPECT_FALSE(first->takeWeeklyPlaces(*a, kWeek + 1, 2)) << "no records that week";
}

// Uploads of one owner on one stage through both stores at once: the failure run and the best stay
// exact, since each upload updates its row in one step rather than reading and writing it back.
TEST(SharedStorage, ConcurrentUploadsThroughTwoStoresKeepTheFailureRunAndTheBest) {
    TempDir dir;
    const std::string db = TestDatabase::create(dir.path());
    auto first = TestDatabase::open(db);
    auto second = TestDatabase::open(db);
    ASSERT_TRUE(first && second);
    auto owner = first->createOwner("a", "u", "h", 0);
    ASSERT_TRUE(owner);
    constexpr int kThreads = 8;
    constexpr int kEach = 25;
    std::vector<std::thread> uploaders;
    std::atomic<int> failedWrites{0};
    for (int t = 0; t < kThreads; ++t)
        uploaders.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i)
                if (!(t % 2 ? first : second)->recordCatch(*owner, {1, 1, 0, 0, t * 100 + i, 0, 2}, 1, 0))
                    ++failedWrites;
        });
    for (auto& th : uploaders) th.join();
    EXPECT_EQ(failedWrites.load(), 0);
    auto last = first->recordCatch(*owner, {1, 1, 0, 0, 0, 0, 2}, 1, 0);
    EXPECT_EQ(last, kThreads * kEach + 1);
    auto ranking = second->stageRanking(1, 1, 10);
    ASSERT_EQ(ranking.size(), 1u);
    EXPECT_EQ(ranking[0].score, (kThreads - 1) * 100 + kEach - 1);
}
