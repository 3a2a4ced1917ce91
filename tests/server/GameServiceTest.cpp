// The game rules that depend on the calendar run against the service with a chosen clock and a real
// database; the HTTP side is covered by the tests that start the binary.
#include <gtest/gtest.h>

#include "ServerProcess.h"
#include "TestDatabase.h"
#include "server/GameCalendar.h"
#include "server/GameService.h"

namespace {

// Wednesday 2026-12-23 12:00 UTC.
constexpr std::time_t kWednesday = 1798027200;

class GameServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        writeFixtureContent(dir_.file("content"));
        storage_ = TestDatabase::open(TestDatabase::create(dir_.path()));
        ASSERT_TRUE(storage_);
        content_ = ContentCatalog::load(dir_.file("content"));
        service_ = std::make_unique<GameService>(config_, *storage_, content_, [this] { return now_; });
    }

    std::string call(const std::string& endpoint, const std::string& body) {
        auto reply = service_->answer(endpoint, body);
        return reply ? reply->body : "<none>";
    }
    int registerOwner(int n, const std::string& name) {
        return std::atoi(
            call("owners.php", "&ownerName=" + name + "&uuid=u&key=" + ServerProcess::keyFor(n)).c_str());
    }
    std::string owner(int n, int ownerNo) {
        return "&ownerNo=" + std::to_string(ownerNo) + "&key=" + ServerProcess::keyFor(n);
    }
    std::string catchOf(int n, int ownerNo, int point, int shipment, int stage = 1) {
        return call("reg_record.php",
                    "&area_no=1&stage_no=" + std::to_string(stage) + "&point=" + std::to_string(point) +
                        "&shipment=" + std::to_string(shipment) + "&point_record=" + std::to_string(point) +
                        "&shipment_record=" + std::to_string(shipment) + "&status_info=2" +
                        owner(n, ownerNo));
    }

    TempDir dir_;
    ServerConfig config_;
    std::unique_ptr<Storage> storage_;
    ContentCatalog content_;
    std::unique_ptr<GameService> service_;
    std::time_t now_ = kWednesday;
};

}  // namespace

TEST_F(GameServiceTest, WeeklyResultComesOncePerFinishedWeekWithSharedPlaces) {
    int a = registerOwner(1, "a");
    int b = registerOwner(2, "b");
    int c = registerOwner(3, "c");
    int idle = registerOwner(4, "idle");
    catchOf(1, a, 60, 1);
    catchOf(1, a, 40, 0);
    catchOf(2, b, 100, 3);
    catchOf(3, c, 50, 2);
    // The week is still running: nothing to report yet.
    EXPECT_EQ(call("check_weekly_ranking.php", owner(1, a) + "&status=test"), "0,0,0");

    now_ = kWednesday + 7 * 86400;
    EXPECT_EQ(call("check_weekly_ranking.php", owner(1, a) + "&status=test"), "1,1,3");
    EXPECT_EQ(call("check_weekly_ranking.php", owner(2, b) + "&status=test"), "1,1,1");
    EXPECT_EQ(call("check_weekly_ranking.php", owner(3, c) + "&status=test"), "1,3,2");
    EXPECT_EQ(call("check_weekly_ranking.php", owner(4, idle) + "&status=test"), "0,0,0");
    // A second start-up in the same week must not pay the prizes again.
    EXPECT_EQ(call("check_weekly_ranking.php", owner(1, a) + "&status=test"), "0,0,0");
    // Records of the new week do not change last week's places.
    catchOf(3, c, 500, 9);
    EXPECT_EQ(call("check_weekly_ranking.php", owner(3, c) + "&status=test"), "0,0,0");
}

TEST_F(GameServiceTest, WeeklyRankingKindsAreThisWeekAndLastWeekWithServerRanks) {
    int a = registerOwner(1, "a");
    int b = registerOwner(2, "b");
    int c = registerOwner(3, "c");
    catchOf(1, a, 50, 2);
    catchOf(2, b, 50, 1);
    catchOf(3, c, 40, 5);
    auto ids = [&](int x) { return std::to_string(x); };
    EXPECT_EQ(call("ranking.php", "&type=1" + owner(1, a)),
              "3,50," + ids(a) + ",a,1,50," + ids(b) + ",b,1,40," + ids(c) + ",c,3");
    EXPECT_EQ(call("ranking2.php", "&type=1" + owner(1, a)),
              "3,5," + ids(c) + ",c,1,2," + ids(a) + ",a,2,1," + ids(b) + ",b,3");
    EXPECT_EQ(call("ranking.php", "&type=2" + owner(1, a)), "0");

    now_ = kWednesday + 7 * 86400;
    EXPECT_EQ(call("ranking.php", "&type=1" + owner(1, a)), "0");
    EXPECT_EQ(call("ranking.php", "&type=2" + owner(1, a)),
              "3,50," + ids(a) + ",a,1,50," + ids(b) + ",b,1,40," + ids(c) + ",c,3");
    EXPECT_EQ(call("ranking.php", "&type=3" + owner(1, a)), "-9999");
}

TEST_F(GameServiceTest, FailureCountIsConsecutiveAndPerStage) {
    int a = registerOwner(1, "a");
    EXPECT_EQ(catchOf(1, a, 0, 0), "1");
    EXPECT_EQ(catchOf(1, a, 0, 0), "2");
    EXPECT_EQ(catchOf(1, a, 0, 0, 2), "1");
    EXPECT_EQ(catchOf(1, a, 0, 0), "3");
    EXPECT_EQ(catchOf(1, a, 10, 1), "0");
    EXPECT_EQ(catchOf(1, a, 0, 0), "1");
    EXPECT_EQ(catchOf(1, a, 0, 0, 2), "2");
}

TEST_F(GameServiceTest, EventBirdIsStableForTheDayAndOnlyOnFitStages) {
    registerOwner(1, "a");
    std::string body = owner(1, 1) + "&area_no=6&status=test";
    std::string first = call("event_bird.php", body);
    // Only area 1 stage 1 has birds and is not the last stage of its area.
    EXPECT_TRUE(first.rfind("1,1,", 0) == 0) << first;
    for (int h = 1; h < 12; ++h) {
        now_ = kWednesday + h * 3600 - 12 * 3600 + 15 * 3600;  // same Japan day
        if (GameCalendar::dayNumber(now_) == GameCalendar::dayNumber(kWednesday)) {
            EXPECT_EQ(call("event_bird.php", body), first);
        }
    }
    for (int day = 0; day < 40; ++day) {
        now_ = kWednesday + day * 86400;
        std::string e = call("event_bird.php", body);
        int area, stage, kind, hour;
        ASSERT_EQ(std::sscanf(e.c_str(), "%d,%d,%d,%d", &area, &stage, &kind, &hour), 4) << e;
        EXPECT_TRUE(kind == 1 || kind == 2) << e;
        EXPECT_TRUE(hour >= 0 && hour <= 16) << e;
    }
}

TEST_F(GameServiceTest, RegisteringAgainWithTheSameDeviceAndKeyGivesTheSameOwner) {
    int first = registerOwner(1, "a");
    ASSERT_GT(first, 0);
    // A client whose answer was cut short asks again: same number, nothing new stored.
    EXPECT_EQ(registerOwner(1, "a"), first);
    int other = registerOwner(2, "b");
    EXPECT_NE(other, first);
    EXPECT_EQ(registerOwner(1, "renamed"), first);
    // Another device with the same key is another owner.
    int elsewhere =
        std::atoi(call("owners.php", "&ownerName=c&uuid=v&key=" + ServerProcess::keyFor(1)).c_str());
    EXPECT_NE(elsewhere, first);
    EXPECT_EQ(registerOwner(3, "c"), elsewhere + 1);
}

// After a restart the owners' keys come from the store at start, so an upload is checked without
// reading it; a key is only ever its own owner's.
TEST_F(GameServiceTest, AFreshServiceKnowsEveryStoredOwnersKeyAndOnlyForThatOwner) {
    const int first = registerOwner(1, "a");
    const int second = registerOwner(2, "b");
    ASSERT_GT(second, first);
    GameService restarted(config_, *storage_, content_, [this] { return now_; });
    auto upload = [&](int n, int ownerNo) {
        return restarted.uploadFromMemory("reg_record.php",
                                          "&area_no=1&stage_no=2&point=7&shipment=1&point_record=7"
                                          "&shipment_record=1&status_info=2" +
                                              owner(n, ownerNo));
    };
    for (auto [n, ownerNo] : {std::pair{1, first}, std::pair{2, second}}) {
        auto checked = upload(n, ownerNo);
        ASSERT_TRUE(checked) << "owner " << ownerNo;
        EXPECT_EQ(checked->ownerNo, ownerNo);
        EXPECT_EQ(checked->record.stage, 2);
    }
    EXPECT_FALSE(upload(1, second));
    EXPECT_FALSE(upload(2, first));
}
