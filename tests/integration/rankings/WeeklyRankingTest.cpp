/*
 * Checks the weekly board and the payment for a finished week. Last week's totals go straight into
 * the server's database, so seedLastWeek has to come after the owners are registered and before
 * the board or a restarted game asks for them. The player and the rival swap places between points
 * and birds, which lets one tab be told from the other. The second test restarts the game twice:
 * the first start finds the result and pays it, the next must find nothing.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "RankingWorld.h"
#include "game/data/SettingsKeys.h"
#include "game/ranking/WeeklyRankLayer.h"
#include "server/GameCalendar.h"

namespace {

constexpr const char* kBoard = "10989";

class WeeklyRanking : public RankingWorld {
protected:
    // Waits for the board to exist as well as for node 900 to go, so it also serves when the board
    // opens later, as it does after the result is closed.
    void settle() {
        driver_.advance(0.5);
        driver_.advanceUntil([&] { return driver_.find(kBoard) && !driver_.find(board("900")); }, 10);
    }
    std::string board(const std::string& below) const { return std::string(kBoard) + "/" + below; }
    // Last week's totals of the owners, written with the server stopped.
    void seedLastWeek(const std::vector<std::tuple<int, int, int>>& totals) {
        server_.stop();
        // One week back from now, so the list of the current week stays empty.
        long week = GameCalendar::weekNumber(std::time(nullptr)) - 1;
        for (auto [owner, points, birds] : totals)
            serverSql("INSERT INTO weekly_totals (week, owner_no, sum_point, sum_shipment) VALUES (" +
                      std::to_string(week) + "," + std::to_string(owner) + "," + std::to_string(points) +
                      "," + std::to_string(birds) + ")");
        ASSERT_TRUE(restartServer());
    }
};

TEST_F(WeeklyRanking, LastWeeksListsByTabWithThePlayerInRed) {
    ASSERT_TRUE(reachMap());
    Owner rival = registerOwner("rival");
    seedLastWeek({{player().no, 300, 40}, {rival.no, 500, 10}});

    ASSERT_TRUE(driver_.tapNode("3150/3151"));
    settle();
    ASSERT_TRUE(driver_.find(kBoard));
    EXPECT_EQ(text(board("200")), "1/1");
    EXPECT_TRUE(column(kBoard, 600).empty()) << "nothing caught this week";
    // The button of the week on show is disabled. The fallback is the opposite of what is
    // expected, so a node without an enabled state fails the check.
    EXPECT_FALSE(driver_.info(board("2100/5000/5001"))->enabled.value_or(true));

    // The icon again: still one board.
    ASSERT_TRUE(driver_.tapNode("3150/3151"));
    driver_.advance(0.5);
    EXPECT_EQ(driver_.findAll(kBoard).size(), 1u);

    ASSERT_TRUE(driver_.tapNode(board("2100/5010/5011")));
    settle();
    // By points the rival leads with 500 to 300; by birds the order turns round, 40 to 10.
    EXPECT_EQ(column(kBoard, 620), (std::vector<std::string>{"rival", "とりのすけ"}));
    EXPECT_EQ(column(kBoard, 610), (std::vector<std::string>{"【500枚】", "【300枚】"}));
    EXPECT_EQ(column(kBoard, 600), (std::vector<std::string>{"1位", "2位"}));
    EXPECT_FALSE(isRed(board("620")));
    EXPECT_TRUE(isRed(board("621")));
    EXPECT_EQ(driver_.info(board("2100/9801"))->localZ, 2);
    EXPECT_TRUE(driver_.info(board("2100/5000/5001"))->enabled.value_or(false));
    EXPECT_FALSE(driver_.info(board("2100/5010/5011"))->enabled.value_or(true));

    // The second tab starts again on this week, then last week's birds caught.
    ASSERT_TRUE(driver_.tapNode(board("801")));
    settle();
    // The chosen tab lies at z 2 and the other at 0.
    EXPECT_EQ(driver_.info(board("801"))->localZ, 2);
    EXPECT_EQ(driver_.info(board("800"))->localZ, 0);
    EXPECT_TRUE(column(kBoard, 600).empty());
    ASSERT_TRUE(driver_.tapNode(board("2100/5010/5011")));
    settle();
    EXPECT_EQ(column(kBoard, 620), (std::vector<std::string>{"とりのすけ", "rival"}));
    EXPECT_EQ(column(kBoard, 610), (std::vector<std::string>{"【40羽】", "【10羽】"}));
    EXPECT_TRUE(isRed(board("620")));

    // The prize list opens above the board and closes again.
    ASSERT_TRUE(driver_.tapNode(board("2100/3400/3401")));
    driver_.advance(0.9);
    ASSERT_TRUE(driver_.find(board("1999")));
    ASSERT_TRUE(driver_.tapNode(board("1999/*/3500/3501")));
    driver_.advance(0.5);
    EXPECT_FALSE(driver_.find(board("1999")));
}

TEST_F(WeeklyRanking, LastWeeksResultIsPaidOnceAcrossRestarts) {
    ASSERT_TRUE(reachMap());
    Owner rival = registerOwner("rival");
    seedLastWeek({{player().no, 300, 40}, {rival.no, 500, 10}});
    // Taken before the restart, since the payment is checked as a difference.
    int eggs = settings::goldCoin.get();

    restart();
    ASSERT_TRUE(advanceUntilScene("MapLayer", 30));
    driver_.frames(2);
    ASSERT_TRUE(driver_.find("3820")) << "the result waits behind the ranking icon";
    EXPECT_EQ(settings::point_rank.get(), 2);
    EXPECT_EQ(settings::shipment_rank.get(), 1);
    ASSERT_TRUE(driver_.tapNode("3150/3151"));
    driver_.advance(1.0);
    ASSERT_TRUE(driver_.find("1994"));
    ASSERT_TRUE(driver_.tapNode("1994/2100/*/3500/3501"));
    // Rank 2 in points and rank 1 in birds bring 8 + 10 = 18 eggs, already credited right after
    // the tap.
    EXPECT_EQ(settings::goldCoin.get(), eggs + 18);
    settle();
    EXPECT_FALSE(driver_.find("1994"));
    EXPECT_TRUE(driver_.find(kBoard)) << "the weekly ranking follows the result";

    restart();
    ASSERT_TRUE(advanceUntilScene("MapLayer", 30));
    driver_.frames(2);
    EXPECT_FALSE(driver_.find("3820"));
    // The flag is cleared and the eggs still stand at +18, so the second start neither shows nor
    // pays the result again.
    EXPECT_FALSE(settings::isWeekRankUpdate.get());
    EXPECT_EQ(settings::goldCoin.get(), eggs + 18);
}

}  // namespace
