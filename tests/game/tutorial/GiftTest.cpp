/*
 * Checks the tutorial pages that hand the player something: tools go into item_data as rows of
 * item_type 3, eggs onto the gold coin count. The gift is stored as soon as its page is shown; the
 * tap on OK then removes the overlay and starts what follows, such as a selection or a pointer.
 * Most tests enter through the stage's tutorialView, while two call viewStep_3 on an overlay they
 * open themselves, one of them over the map.
 */
#include "TutorialWorld.h"
#include "engine/gfx/Sprite.h"
#include "game/data/SettingsKeys.h"
#include "game/map/MapLayer.h"
#include "game/stage/GameLayer.h"
#include "game/tutorial/TutorialLayer.h"
#include "game/ui/ModalLayer.h"

using Gift = TutorialWorld;

namespace {

// The sheet must be up when this is called. The fallback "?" keeps a label without text apart from
// one whose text is empty, which the test without a prize row relies on.
std::string shownName(engine::testing::Driver& driver) {
    return driver.info("2001/2000/" + std::to_string(TutorialLayer::kNameTag))->text.value_or("?");
}
// A node without a frame reads as an empty string, which is how the placeholder is recognised.
std::string shownPicture(engine::testing::Driver& driver) {
    return driver.info("2001/2000/" + std::to_string(TutorialLayer::kPictureTag))->frame.value_or("");
}

}  // namespace

TEST_F(Gift, EachGiftPageStoresItsUnitsAndShowsTheToolItGives) {
    struct Case {
        int page;
        int clearArea;
        int tool;
        int count;
        const char* name;
        const char* picture;
    };
    // Pages 20 and 46 come twice with different cleared areas, because the name and picture have
    // to stay the same in both.
    for (const Case& c :
         {Case{15, 1, 2, 3, "砂時計", "item10.png"}, Case{20, 1, 3, 1, "巻き戻し砂時計", "item21.png"},
          Case{20, 2, 3, 1, "巻き戻し砂時計", "item21.png"},
          Case{28, 2, 1, 3, "ひみつのペレット", "item19.png"},
          Case{46, 5, 5, 1, "小さいハンマー", "item31.png"},
          Case{46, 6, 5, 1, "小さいハンマー", "item31.png"}, Case{57, 6, 7, 1, "カマ", "item33.png"}}) {
        settings::clearArea_no.store(c.clearArea);
        GameLayer* stage = openStage(1, 1);
        ASSERT_TRUE(stage);
        // Clears the rows of earlier cases, so the counts below belong to this page alone.
        exec("DELETE FROM item_data WHERE item_type = 3");
        stage->tutorialView(c.page);
        std::string item = "SELECT count(*) FROM item_data WHERE item_type = 3";
        EXPECT_EQ(number(item + " AND item_no = " + std::to_string(c.tool)), c.count) << c.page;
        // Counted again without the tool number, to show that no other tool came along. Each unit
        // is a row of its own: page 15 gives 3 rows of tool 2 and 3 rows in all.
        EXPECT_EQ(number(item), c.count) << c.page;
        EXPECT_EQ(shownName(driver()), c.name) << c.page << " at " << c.clearArea;
        EXPECT_EQ(shownPicture(driver()), c.picture) << c.page << " at " << c.clearArea;
        EXPECT_EQ(driver().info("2001/2000/" + std::to_string(TutorialLayer::kNoteTag))->text.value_or(""),
                  std::to_string(c.count) + "個もらった。\n早速使ってみよう");
    }
    // Left behind by the loop: page 15 moved the step to 14, and gifts 46 and 57 marked the steps
    // just before them, 45 and 56, as seen.
    EXPECT_EQ(settings::step_no.get(), 14);
    EXPECT_TRUE(settings::isViewStep_(45).get());
    EXPECT_TRUE(settings::isViewStep_(56).get());
}

TEST_F(Gift, AGiftNoPrizeRowNamesShowsNoNameAndAPlaceholder) {
    // Before area 5 opens, no prize row is the hammer and the eight rows of rank 2 have no tenth.
    GameLayer* stage = openStage(1, 1);
    ASSERT_TRUE(stage);
    stage->tutorialView(46);
    EXPECT_EQ(shownName(driver()), "");
    EXPECT_EQ(shownPicture(driver()), "");
    // The unit is stored even though the sheet has neither name nor picture for it.
    EXPECT_EQ(number("SELECT count(*) FROM item_data WHERE item_type = 3 AND item_no = 5"), 1);
}

TEST_F(Gift, OkRunsTheFollowUpAndTheOverlayGoes) {
    GameLayer* stage = openStage(1, 1);
    ASSERT_TRUE(stage);
    // Gift 28 closes the screen's popup before the pellet selection opens (page 27, before it, has
    // marked the pellet's first view).
    settings::isFirstPeletView.store(true);
    // A plain sprite plays the open popup. It is no ModalLayer, so the cast below can succeed only
    // on the selection that opens after the tap.
    stage->addChild(engine::Sprite::create(), 1994, GameLayer::kModalTag);
    stage->tutorialView(28);
    driver().clearSounds();
    tapPage();
    EXPECT_TRUE(played("button55.mp3"));
    EXPECT_NE(dynamic_cast<ModalLayer*>(driver().find("994")), nullptr) << "the pellet selection";
    EXPECT_EQ(overlays(), 0);
    for (int page : {20, 24}) {
        stage->tutorialView(page);
        tapPage();
        EXPECT_EQ(overlays(), 0) << page;
    }
    // 46 and 57 point at the first obstacle on the field, 80 above it.
    auto* stone = engine::Sprite::create();
    stone->setPosition(200, 180);
    stage->field()->addChild(stone, 5, GameLayer::kObstacleTag);
    // World coordinates are needed because the obstacle sits on the field, while the pointer is
    // laid on the stage itself.
    engine::Vec2 at = driver().info("10000/880")->worldPosition;
    for (int page : {46, 57}) {
        stage->tutorialView(page);
        tapPage();
        EXPECT_EQ(overlays(), 0) << page;
        ASSERT_TRUE(driver().info("888")) << page;
        EXPECT_EQ(driver().info("888")->position, engine::Vec2(at.x, at.y + 80)) << page;
    }
}

TEST_F(Gift, TheEggsOfPageTwentyFourRollOnTheStagesCounter) {
    settings::goldCoin.store(5);
    GameLayer* stage = openStage(1, 1);
    ASSERT_TRUE(stage);
    stage->tutorialView(24);
    EXPECT_EQ(settings::goldCoin.get(), 8);
    // The setting is already 8, from 5 plus 3 eggs, but the label counts up over time and is read
    // only once it has arrived.
    driver().advance(3);
    auto eggs = driver().find("**/11001");
    ASSERT_TRUE(eggs);
    EXPECT_EQ(engine::testing::NodeInfo::of(eggs).text.value_or(""), "8");
}

TEST_F(Gift, TheEggsGoThroughTheOpenersCounters) {
    settings::goldCoin.store(5);
    settings::silverCoin.store(700);
    MapLayer* map = openArea(1);
    ASSERT_TRUE(map);
    // Opened over the map with nullptr as second argument, so the tap on OK only has to take the
    // overlay away.
    TutorialLayer::open(*map)->viewStep_3(24, nullptr);
    EXPECT_EQ(shownName(driver()), "タマゴ");
    EXPECT_EQ(shownPicture(driver()), "gacha_egg1.png");
    EXPECT_EQ(settings::goldCoin.get(), 8);
    // Silver must stay at 700: the eggs touch the gold count alone.
    EXPECT_EQ(settings::silverCoin.get(), 700);
    tapPage();
    EXPECT_EQ(overlays(), 0);
}

TEST_F(Gift, APageWithoutAGiftRemovesItsOverlay) {
    GameLayer* stage = openStage(1, 1);
    ASSERT_TRUE(stage);
    // Page 30 has no gift, so the overlay that open has just put up must go again without a tap,
    // and no tool row may appear.
    TutorialLayer::open(*stage)->viewStep_3(30, nullptr);
    EXPECT_EQ(overlays(), 0);
    EXPECT_EQ(number("SELECT count(*) FROM item_data WHERE item_type = 3"), 0);
}
