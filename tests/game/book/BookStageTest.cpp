/*
 * Opens the book over a running stage rather than over the map, and checks what that changes. The
 * fixture stores caught birds before the stage opens; the tests then put the book on under tag
 * 999, directly or by a tap, and read back coins, nodes by tag path, and database rows.
 */
#include "StageFixture.h"
#include "engine/svc/SettingsStore.h"
#include "game/app/GameSession.h"
#include "game/app/OverlayScreens.h"
#include "game/book/ListLayer.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/stage/GameLayer.h"
#include "game/stage/StageSeams.h"

namespace {

class BookOnStage : public StageTest {
protected:
    GameLayer* openStage() {
        installOverlayScreens();
        world.prepareStage(1, 1, 0);
        return world.open(1, 1);
    }
    void catchKinds(const std::vector<int>& kinds) {
        for (int kind : kinds) {
            // The bird just registered has the highest no, so max(no) picks it for delBird before
            // the next kind goes in.
            Util::regData(StageWorld::kStart, kind, 1, 1, 100, 200, 1);
            Util::delBird(world.number("SELECT max(no) FROM bird_data"), 1);
        }
    }
};

TEST_F(BookOnStage, ACompletedPagePaysFourEggsOnceFromTheStage) {
    settings::isFirstListView.store(true);
    settings::goldCoin.store(2);
    TextRows rows = Util::getAboutAllData();
    std::vector<int> firstPage;
    // Field 11 of a kind's row is the number regData takes as its kind; the first four rows make
    // up page 1.
    for (int i = 0; i < 4; ++i) firstPage.push_back(std::atoi(rows[static_cast<size_t>(i)][11].c_str()));
    catchKinds(firstPage);
    GameLayer* stage = openStage();
    ASSERT_NE(stage, nullptr);
    // The first opening pays four onto the 2 coins held, giving 6; the second must show no
    // 999/1999 and leave the 6 alone.
    for (int opening = 0; opening < 2; ++opening) {
        engine::Node* book = StageSeams::instance().openBook(*stage);
        ASSERT_TRUE(book);
        EXPECT_FALSE(dynamic_cast<ListLayer*>(book)->isFromMap());
        stage->addChild(book, 999, 999);
        world.driver().advance(0.1);
        EXPECT_EQ(world.driver().find("999/1999") != nullptr, opening == 0) << opening;
        stage->removeChildByTag(999);
    }
    EXPECT_EQ(settings::goldCoin.get(), 6);
    // Reopening the store from its file proves that the coins and the page mark reached the disk
    // and not just memory.
    engine::SettingsStore::instance().close();
    engine::SettingsStore::instance().open(world.path() + GameSession::kSettingsFile);
    EXPECT_EQ(settings::goldCoin.get(), 6);
    EXPECT_TRUE(settings::page_(1).get());
}

TEST_F(BookOnStage, Page20sTapOnTheStageEndsTheChainWithoutTheRewindGift) {
    GameLayer* stage = openStage();
    ASSERT_NE(stage, nullptr);
    auto& driver = world.driver();
    ASSERT_TRUE(driver.tapNode("801/907"));
    driver.advance(0.6);
    ASSERT_TRUE(dynamic_cast<ListLayer*>(driver.find("999")));
    auto shown = driver.info("2001/2000/333");
    ASSERT_TRUE(shown) << "page 20 on the stage, above the book";
    // rfind with position 0 matches at the start alone, so this is a prefix test; a node without
    // text fails it.
    EXPECT_EQ(shown->text.value_or("").rfind("これは図鑑だよ", 0), 0u);
    ASSERT_TRUE(driver.tapNode("2001/2000/3400/3401"));
    driver.advance(0.6);
    EXPECT_FALSE(driver.find("2001")) << "21 ends on the stage";
    EXPECT_EQ(world.number("SELECT count(*) FROM item_data WHERE item_type=3"), 0)
        << "the page opened directly is not the stage's step 20, the rewind gift";
    EXPECT_TRUE(driver.find("999"));
}

}  // namespace
