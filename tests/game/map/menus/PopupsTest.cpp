/*
 * Drives the map's popups from opening to closing: the weekly result, the sharing invitation and
 * its thanks, the review invitation and the exit dialog. A test prepares settings, opens the map,
 * taps a button and advances the clock, then checks the stored settings, the coins and the nodes
 * that are left. The sharing and review invitations are put up through the map seams. In the
 * two-button popups tapped here, 460 accepts and 2100 declines.
 */
#include <filesystem>

#include "MenusWorld.h"
#include "engine/core/Director.h"
#include "engine/core/KeyCode.h"
#include "engine/svc/FileUtils.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/host/GameConfig.h"
#include "game/host/HostBridge.h"
#include "game/host/ShareFolder.h"
#include "game/map/MapLayer.h"
#include "game/map/MapSeams.h"
#include "game/map/WeeklyResultPopup.h"

namespace {

using Popups = MenusWorld;

TEST_F(Popups, TheWeeklyResultPaysItsPrizesOnceAndOpensTheRanking) {
    struct Case {
        int point;
        int shipment;
        int eggs;
        int feathers;
        const char* guide;
        int line;
    };
    // Ranks 3 and 60 together earn 6 eggs, so gold goes from 10 to 16. Ranks 150 and 420 earn 500
    // feathers, so silver goes from 1000 to 1500.
    const Case cases[] = {
        {3, 60, 6, 0, "navigator3.png", 1},
        {150, 420, 0, 500, "navigator3.png", 4},
        {700, 800, 0, 0, "navigator2.png", 5},
        // A place of 0 is no place: the other one wins its feathers.
        {0, 150, 0, 500, "navigator3.png", 4},
        {12, 0, 2, 0, "navigator3.png", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.point) + "/" + std::to_string(c.shipment));
        calls.clear();
        settings::silverCoin.set(1000);
        settings::goldCoin.set(10);
        settings::isWeekRankUpdate.set(true);
        settings::point_rank.set(c.point);
        settings::shipment_rank.set(c.shipment);
        // The settings have to be in place before the map opens, as the badge is expected right
        // away.
        settings::flush();
        open();
        ASSERT_TRUE(driver().find("3820")) << "the ranking icon's badge";
        ASSERT_TRUE(driver().tapNode("3150/3151"));
        driver().advance(0.5);
        EXPECT_FALSE(driver().find("3820"));
        ASSERT_TRUE(driver().find("1994"));
        EXPECT_EQ(driver().info("1994/2100/" + std::string("*"))->frame.has_value(), true);
        WeeklyResultPopup::Prize prize = WeeklyResultPopup::prizeFor(c.point, c.shipment);
        EXPECT_EQ(prize.pointEggs + prize.shipmentEggs, c.eggs);
        EXPECT_EQ(prize.feathers, c.feathers);
        EXPECT_EQ(prize.line, c.line);
        // The guide is searched for by its frame among the popup's children, since the path check
        // above only shows that a child has some frame.
        bool guideShown = false;
        for (engine::Node* n : driver().find("1994/2100")->getChildren())
            if (engine::testing::NodeInfo::of(n).frame == c.guide) guideShown = true;
        EXPECT_TRUE(guideShown);
        driver().advance(0.5);
        // The prize is paid on this press and the flag cleared with it, before the half second of
        // closing has run.
        ASSERT_TRUE(driver().tapNode("1994/2100/*/3500/3501"));
        EXPECT_FALSE(settings::isWeekRankUpdate.get());
        EXPECT_EQ(settings::goldCoin.get(), 10 + c.eggs);
        EXPECT_EQ(settings::silverCoin.get(), 1000 + c.feathers);
        driver().advance(0.5);
        EXPECT_FALSE(driver().find("1994"));
        EXPECT_EQ(countCalls("weekly ranking"), 1);
        // Taken: the icon now opens the ranking itself and pays nothing more.
        ASSERT_TRUE(driver().tapNode("3150/3151"));
        driver().advance(0.5);
        // The count goes from 1 to 2 because the calls are cleared per case, not between the two
        // presses.
        EXPECT_EQ(countCalls("weekly ranking"), 2);
        EXPECT_EQ(settings::goldCoin.get(), 10 + c.eggs);
    }
}

TEST_F(Popups, SharingSavesThePictureAndThanksWithAnEggOnTheHostsAnswer) {
    settings::goldCoin.store(3);
    open();
    MapSeams::instance().setSharePop(*map());
    ASSERT_TRUE(driver().find("1995"));
    ASSERT_TRUE(driver().tapNode("1995/2100/480/460"));
    EXPECT_TRUE(settings::shareBirdMode.get());
    EXPECT_EQ(settings::lastView_place.get(), 0);
    // Two days of 86400 seconds make 172800, negative because the stored date lies ahead. The
    // tolerance covers the time the test itself takes.
    EXPECT_NEAR(Util::pastTimeCheck(settings::lastShareDate.get()), -172800, 2);
    driver().advance(0.5);
    EXPECT_FALSE(driver().find("1995"));
    int saved = 0;
    std::string note;
    // The picture and the note are found by extension, so the test does not depend on their file
    // names.
    for (const auto& entry : std::filesystem::directory_iterator(ShareFolder::folder())) {
        saved += entry.path().extension() == ".png" ? 1 : 0;
        if (entry.path().extension() == ".txt")
            note = engine::FileUtils::instance().getStringFromFile(entry.path());
    }
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(note, "app: twitter\nぴよらんぶる【ぴよもり】\n#ぴよもり\n\n");

    // The host's answer arrives; the next second reads it.
    driver().advance(1.2);
    EXPECT_FALSE(settings::shareBirdMode.get());
    EXPECT_FALSE(settings::isBirdShareUpdate.get());
    ASSERT_TRUE(driver().find("1996")) << "thanks";
    // A successful share moves the date from two days ahead to four: 4 x 86400 = 345600.
    EXPECT_NEAR(Util::pastTimeCheck(settings::lastShareDate.get()), -345600, 3);
    ASSERT_TRUE(driver().tapNode("1996/2100/*/1"));
    EXPECT_EQ(settings::goldCoin.get(), 4);
    driver().advance(0.5);
    EXPECT_FALSE(driver().find("1996"));
}

TEST_F(Popups, AShareTheHostReportsFailedGivesNothing) {
    settings::goldCoin.set(3);
    settings::lastShareDate.set("2016-09-08 12:00:00");
    // This is the state of a share whose answer came in as a failure before the map opened: the
    // share is pending, an answer waits, and success is false.
    settings::shareBirdMode.set(true);
    settings::isShareSuccess.set(false);
    settings::isBirdShareUpdate.set(true);
    settings::flush();
    open();
    driver().advance(1.2);
    EXPECT_FALSE(settings::shareBirdMode.get());
    EXPECT_FALSE(settings::isBirdShareUpdate.get());
    EXPECT_FALSE(driver().find("1996"));
    EXPECT_EQ(settings::lastShareDate.get(), "2016-09-08 12:00:00");
    EXPECT_EQ(settings::goldCoin.get(), 3);
}

TEST_F(Popups, NoToTheShareWaitsTwoDaysAndSharesNothing) {
    open();
    MapSeams::instance().setSharePop(*map());
    ASSERT_TRUE(driver().tapNode("1995/2100/480/2100"));
    EXPECT_FALSE(settings::shareBirdMode.get());
    EXPECT_NEAR(Util::pastTimeCheck(settings::lastShareDate.get()), -172800, 2);
    EXPECT_TRUE(played("button12.mp3"));
    // Long enough for the popup to go and for the check made each second to run, so thanks would
    // have shown by now.
    driver().advance(1.5);
    EXPECT_FALSE(driver().find("1995"));
    EXPECT_FALSE(driver().find("1996"));
}

TEST_F(Popups, AShareWithoutItsPictureAsksTheHostNothing) {
    open();
    MapSeams::instance().setSharePop(*map());
    // The resources no longer hold the picture to copy.
    engine::FileUtils::instance().setSearchRoots({"/nonexistent-birds-resources"});
    ASSERT_TRUE(driver().tapNode("1995/2100/480/460"));
    EXPECT_FALSE(settings::shareBirdMode.get());
    driver().advance(2);
    EXPECT_FALSE(settings::isBirdShareUpdate.get());
    EXPECT_FALSE(driver().find("1996"));
    // Either outcome is accepted: no share folder at all, or an empty one.
    EXPECT_FALSE(std::filesystem::exists(ShareFolder::folder()) &&
                 !std::filesystem::is_empty(ShareFolder::folder()));
    EXPECT_NEAR(Util::pastTimeCheck(settings::lastShareDate.get()), -172800, 3);
}

TEST_F(Popups, TheReviewOpensTheStorePageAndIsRemovedByPointer) {
    open();
    ASSERT_TRUE(driver().find("994")) << "the area map";
    MapSeams::instance().setReviewPop(*map());
    EXPECT_EQ(driver().findAll("994").size(), 2u);
    // The area map and the invitation both carry tag 994, so the path goes on through 480/460 to
    // reach the invitation's button. Removing by tag could take the area map instead.
    ASSERT_TRUE(driver().tapNode("/*/994/480/460"));
    EXPECT_EQ(commands, (std::vector<std::string>{"notice_url " + GameConfig::storePageUrl()}));
    EXPECT_TRUE(settings::isReview.get());
    ASSERT_EQ(driver().findAll("994").size(), 1u);
    EXPECT_TRUE(driver().find("994/801/1")) << "the area map stays";
}

TEST_F(Popups, TheAreaViewScrollsAgainOnceTheReviewHasClosed) {
    openArea(1);
    MapSeams::instance().setReviewPop(*map());
    float x = driver().info("10000")->position.x;
    // The same 80 point drag is made before and after closing, so the open invitation explains the
    // difference in x.
    driver().drag({200, 300}, {120, 300}, 0.3);
    EXPECT_FLOAT_EQ(driver().info("10000")->position.x, x) << "held while the invitation is open";
    ASSERT_TRUE(driver().tapNode("994/480/2100"));
    EXPECT_FALSE(driver().find("994"));
    driver().drag({200, 300}, {120, 300}, 0.3);
    EXPECT_NE(driver().info("10000")->position.x, x);
}

TEST_F(Popups, TheBackKeyOpensOneExitDialogThatEndsTheGameOnYes) {
    open();
    for (int i = 0; i < 3; ++i) driver().key(engine::KeyCode::Back);
    int dialogs = 0;
    // The dialog is recognised by its depth of 2994; three presses of the key must leave the count
    // at one.
    for (engine::Node* child : map()->getChildren()) dialogs += child->getLocalZOrder() == 2994 ? 1 : 0;
    EXPECT_EQ(dialogs, 1);
    ASSERT_TRUE(driver().tapNode("*/480/2100"));
    EXPECT_TRUE(played("button12.mp3"));
    for (engine::Node* child : map()->getChildren()) EXPECT_NE(child->getLocalZOrder(), 2994);
    EXPECT_FALSE(engine::Director::instance().isEndRequested());

    driver().key(engine::KeyCode::Back);
    ASSERT_TRUE(driver().tapNode("*/480/460"));
    EXPECT_TRUE(engine::Director::instance().isEndRequested());
}

}  // namespace
