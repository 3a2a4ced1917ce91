/*
 * Checks the ranking board of one stage with catches seeded on the real server: ranks, paging,
 * error popups and two ways to open it. Three tests go through openFromStagePopup, which builds a
 * new map scene, taps stage 1 and its ranking button and waits for the answer. The board is read
 * by tag: ranks from 600, points from 610 and names from 620, with the page count at 200. Catches
 * are recorded before the board opens, since the expected rows follow from them.
 */
#include <gtest/gtest.h>

#include "RankingWorld.h"
#include "game/data/SettingsKeys.h"
#include "game/map/MapLayer.h"
#include "game/map/MapSeams.h"
#include "game/ranking/RankingLayer.h"

namespace {

constexpr const char* kBoard = "10988";

class StageRanking : public RankingWorld {
protected:
    // From the stage popup of stage 1: its ranking button, then the request and its answer.
    void openFromStagePopup() {
        ASSERT_TRUE(openArea(1));
        ASSERT_TRUE(driver_.tapNode("10000/801/1"));
        driver_.advance(0.5);
        ASSERT_TRUE(driver_.tapNode("995/2100/3300/3301"));
        driver_.advance(0.5);
        ASSERT_TRUE(driver_.find(kBoard));
        settle();
    }
    void settle() {
        // The wait ends when node 900 is gone. A missing board would satisfy it too, which is why
        // openFromStagePopup looks up the board first.
        driver_.advanceUntil([&] { return !driver_.find(std::string(kBoard) + "/900"); }, 10);
    }
    std::string board(const std::string& below) const { return std::string(kBoard) + "/" + below; }
};

TEST_F(StageRanking, TiedBestsShareARankAndTheTitleNamesTheStage) {
    ASSERT_TRUE(reachMap());
    Owner a = registerOwner("alpha");
    Owner b = registerOwner("bravo");
    ASSERT_TRUE(recordCatch(a, 1, 1, 50));
    ASSERT_TRUE(recordCatch(b, 1, 1, 50));
    ASSERT_TRUE(recordCatch(player(), 1, 1, 40));

    openFromStagePopup();
    EXPECT_EQ(text(board("210")), "原っぱ1");
    // Two owners share 50 points and rank 1; the player's 40 is third because two owners are
    // ahead, so rank 2 is left out.
    EXPECT_EQ(column(kBoard, 600), (std::vector<std::string>{"1位", "1位", "3位"}));
    EXPECT_EQ(column(kBoard, 610), (std::vector<std::string>{"【50枚】", "【50枚】", "【40枚】"}));
    EXPECT_EQ(column(kBoard, 620), (std::vector<std::string>{"alpha", "bravo", "とりのすけ"}));
    EXPECT_EQ(text(board("200")), "1/1");
    EXPECT_FALSE(isRed(board("620")));
    // The player's own row is marked red, here the third, so its tags end in 2.
    EXPECT_TRUE(isRed(board("622")));
    EXPECT_TRUE(isRed(board("602")));
    EXPECT_FALSE(driver_.find(board("4010")));
    EXPECT_FALSE(driver_.find(board("4011")));

    // The ranking button acts again while the board is open: no second board.
    auto* shown = driver_.find(kBoard);
    MapSeams::instance().openStageRanking(*map(), 1, 1);
    EXPECT_EQ(driver_.findAll(kBoard).size(), 1u);
    EXPECT_EQ(driver_.find(kBoard), shown);

    // The back button removes it 0.45 s after the press.
    driver_.advance(0.3);
    ASSERT_TRUE(driver_.tapNode(board("3400/3401")));
    driver_.advance(0.5);
    EXPECT_FALSE(driver_.find(kBoard));
}

TEST_F(StageRanking, ElevenOwnersMakeTwoPagesTurnedByArrowsAndVerticalSwipes) {
    ASSERT_TRUE(reachMap());
    for (int i = 0; i < 10; ++i) {
        Owner o = registerOwner("owner" + std::to_string(i));
        // Points run from 100 down to 91, which puts the player's 5 in place 11, alone on the
        // second page.
        ASSERT_TRUE(recordCatch(o, 1, 1, 100 - i));
    }
    ASSERT_TRUE(recordCatch(player(), 1, 1, 5));

    openFromStagePopup();
    EXPECT_EQ(text(board("200")), "1/2");
    EXPECT_EQ(column(kBoard, 620).size(), 10u);
    EXPECT_FALSE(driver_.find(board("4010")));
    EXPECT_TRUE(driver_.find(board("4011/4001")));
    // The player is on the other page, so no name here is red.
    for (int k = 0; k < 10; ++k) EXPECT_FALSE(isRed(board(std::to_string(620 + k))));

    // Exactly 100 points is no swipe; 101 upwards turns forward.
    driver_.clearSounds();
    driver_.swipe({160, 200}, {160, 300});
    EXPECT_EQ(text(board("200")), "1/2");
    EXPECT_FALSE(std::count(driver_.sounds().begin(), driver_.sounds().end(), "effect:pageturn1.mp3"));
    driver_.swipe({160, 200}, {160, 301});
    EXPECT_EQ(text(board("200")), "2/2");
    EXPECT_EQ(column(kBoard, 620), (std::vector<std::string>{"とりのすけ"}));
    EXPECT_EQ(column(kBoard, 600), (std::vector<std::string>{"11位"}));
    EXPECT_TRUE(isRed(board("620")));
    EXPECT_TRUE(driver_.find(board("4010/4000")));
    EXPECT_FALSE(driver_.find(board("4011")));
    EXPECT_EQ(std::count(driver_.sounds().begin(), driver_.sounds().end(), "effect:pageturn1.mp3"), 1);

    // Forward on the last page redraws it without a sound; the back arrow returns to page 1.
    driver_.swipe({160, 200}, {160, 320});
    EXPECT_EQ(text(board("200")), "2/2");
    EXPECT_EQ(std::count(driver_.sounds().begin(), driver_.sounds().end(), "effect:pageturn1.mp3"), 1);
    ASSERT_TRUE(driver_.tapNode(board("4010/4000")));
    EXPECT_EQ(text(board("200")), "1/2");
    EXPECT_EQ(column(kBoard, 620).size(), 10u);
    // A downward swipe on page 1 has no page to go back to. The sound count stays at 2, one for
    // the swipe forward and one for the back arrow.
    driver_.swipe({160, 300}, {160, 150});
    EXPECT_EQ(text(board("200")), "1/2");
    EXPECT_EQ(std::count(driver_.sounds().begin(), driver_.sounds().end(), "effect:pageturn1.mp3"), 2);
}

TEST_F(StageRanking, NoServerShows100AndMaintenance102WithTheBoardOpenAndEmpty) {
    ASSERT_TRUE(reachMap());
    struct Case {
        const char* config;
        bool stopped;
        int code;
    };
    // The map is reached while the server still runs. The first case stops it and the second
    // starts it again with maintenance on; openFromStagePopup makes a new scene each time, so the
    // second case does not read the first one's popup.
    for (const Case& c : {Case{"", true, 100}, Case{"maintenance = 1\n", false, 102}}) {
        if (c.stopped) {
            server_.stop();
        } else {
            ASSERT_TRUE(restartServer(c.config));
        }
        openFromStagePopup();
        EXPECT_EQ(errorUnder(kBoard), c.code) << c.config;
        EXPECT_EQ(text(board("200")), "1/1");
        EXPECT_TRUE(column(kBoard, 600).empty());
        EXPECT_FALSE(driver_.find(board("900")));
    }
}

TEST_F(StageRanking, TheStaticOpenerShowsTheSameOverAnyScreen) {
    ASSERT_TRUE(reachMap());
    Owner a = registerOwner("alpha");
    ASSERT_TRUE(recordCatch(a, 1, 2, 30));
    ASSERT_TRUE(recordCatch(player(), 1, 2, 60));
    // A bare layer on top of the scene shows that the board does not need the map as its parent.
    auto* screen = engine::Layer::create();
    driver_.runningScene()->addChild(screen);
    ASSERT_TRUE(RankingLayer::open(*screen, 1, 2));
    EXPECT_FALSE(RankingLayer::open(*screen, 1, 2));
    driver_.advanceUntil([&] { return !screen->getChildByTag(RankingLayer::kTag)->getChildByTag(900); }, 10);
    auto* board = screen->getChildByTag<RankingLayer>(RankingLayer::kTag);
    ASSERT_TRUE(board);
    EXPECT_EQ(board->kind(), 1);
    ASSERT_EQ(board->rows().size(), 2u);
    // 60 feathers beat 30. The rows hold the bare rank, while the labels on the board show it with
    // 位.
    EXPECT_EQ(board->rows()[0].nickname, "とりのすけ");
    EXPECT_EQ(board->rows()[1].rank, "2");
}

}  // namespace
