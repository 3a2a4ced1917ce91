/*
 * Checks the tutorial's text pages on a running stage or map screen: their layout, their tap
 * routing and their token replacement. A test opens a screen through the fixture, asks it for a
 * page by number, and then reads the overlay back through tag paths. A tap travels from the button
 * that covers the panel to the screen that opened the page, and that screen removes the overlay
 * and may lay the next one. Settings are written before the screen opens or the text is requested.
 */
#include "TutorialWorld.h"
#include "engine/gfx/Sprite.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/map/MapLayer.h"
#include "game/stage/GameLayer.h"
#include "game/tutorial/TutorialLayer.h"

using TextPage = TutorialWorld;

TEST_F(TextPage, LaysPanelGuideHintButtonAndTextAndSwallowsTouches) {
    GameLayer* stage = openStage(1, 1);
    ASSERT_TRUE(stage);
    stage->showTutorialPage(3);
    auto overlay = driver().info(kOverlay);
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->localZ, 2001);
    // The overlay node itself is fully transparent, so what the player sees comes from its
    // children.
    EXPECT_EQ(overlay->opacity, 0);
    auto panel = driver().info(kPanel);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->frame.value_or(""), "popupG.png");
    EXPECT_EQ(panel->worldPosition, engine::Vec2(160, 284));
    auto guide = driver().info("2001/2100");
    ASSERT_TRUE(guide);
    EXPECT_EQ(guide->frame.value_or(""), "navigator1.png");
    EXPECT_EQ(guide->position, engine::Vec2(160, 304));
    EXPECT_EQ(guide->localZ, 2);
    auto hint = driver().info("2001/2000/" + std::to_string(TutorialLayer::kTapHintTag));
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->frame.value_or(""), "tap.png");
    EXPECT_EQ(hint->position, engine::Vec2(panel->contentSize.width - 30, 15));
    auto button = driver().info(kButton);
    ASSERT_TRUE(button);
    // The button is as large as the panel, so a tap anywhere on the panel turns the page.
    EXPECT_EQ(button->worldBoundingBox.size, panel->contentSize);
    auto text = driver().info(kText);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text->text, "鳥つかまえ屋のお仕事は\nエサと罠をしかけて\nやってきた野鳥をつかまえることだよ");
    EXPECT_EQ(text->position, engine::Vec2(panel->contentSize.width / 2, panel->contentSize.height / 2 - 20));

    // A touch off the panel reaches nothing below; the page stays.
    driver().tap({20, 20});
    driver().advance(1);
    EXPECT_EQ(page(), *text->text);
}

TEST_F(TextPage, TapPlaysPulsesAndRoutesTheNextStepAfterThePress) {
    GameLayer* stage = openStage(1, 1);
    ASSERT_TRUE(stage);
    stage->showTutorialPage(9);
    // Drops what opening the stage played, so that the check below sees only the tap's own sound.
    driver().clearSounds();
    ASSERT_TRUE(driver().tapNode(kButton));
    EXPECT_TRUE(played("button55.mp3"));
    EXPECT_FALSE(driver().info(kButton)->enabled.value_or(true));
    EXPECT_GT(driver().info("2001/2000/" + std::to_string(TutorialLayer::kTapHintTag))->scaleX, 1.0f);
    // At 0.4 s the old page must still be there. The next 0.1 s brings the total to 0.5 s, by
    // which time the routing has run.
    driver().advance(0.4);
    EXPECT_NE(page().find("鳥たちが少しずつ"), std::string::npos);
    driver().advance(0.1);
    // The dispatcher removed page 9 and laid page 10 on a fresh overlay, its button enabled.
    EXPECT_EQ(overlays(), 1);
    EXPECT_EQ(page(), "まずは罠とエサをえらぼう\n矢印のボタンをタップしてね");
    EXPECT_TRUE(driver().info(kButton)->enabled.value_or(false));
}

TEST_F(TextPage, TokensAreReplacedAndKeptWhenTheirValueIsMissing) {
    EXPECT_EQ(TutorialLayer::pageText(2).substr(0, std::string("ようこそことりのすけさん！").size()),
              "ようこそことりのすけさん！");
    // Page 30 names the area from this setting; area 2 reads 公園 in the finished text.
    settings::area_no.store(2);
    EXPECT_EQ(TutorialLayer::pageText(30), "公園ではこの鳥をさがしてね\nがんばってつかまえよう");
    // No event bird is on: page 52 keeps its token.
    EXPECT_NE(TutorialLayer::pageText(52).find("!AREA!"), std::string::npos);
    // These five values together make an event bird active, registered at the fixture's start
    // time. With area 3 the token in page 52 gives way to 庭.
    settings::lastEventRegDate.store(kStart);
    settings::event_appear_time.store(10);
    settings::event_area_no.store(3);
    settings::event_stage_no.store(2);
    settings::event_bird_type.store(89);
    EXPECT_EQ(TutorialLayer::pageText(52), "めずらしい鳥が\n庭にあらわれたよ！");
}

TEST_F(TextPage, AMissingPageShowsAnEmptyPanelAndTheChainGoesOn) {
    GameLayer* stage = openStage(1, 1);
    ASSERT_TRUE(stage);
    // The second number is opened without tapping the first away, so it also covers an empty page
    // replacing another empty page.
    for (int missing : {34, 99}) {
        stage->showTutorialPage(missing);
        ASSERT_TRUE(driver().info(kPanel)) << missing;
        EXPECT_EQ(page(), "") << missing;
    }
    tapPage();
    EXPECT_EQ(overlays(), 1);
    EXPECT_TRUE(driver().info(kPanel));
}

TEST_F(TextPage, ATapGoesToTheScreenThePageWasOpenedOn) {
    MapLayer* map = openArea(1);
    ASSERT_TRUE(map);
    map->showTutorialPage(20);
    ASSERT_EQ(overlays(), 1);
    // The cast below is unchecked and relies on the overlay count asserted just before it.
    auto* overlay = driver().find(kOverlay);
    EXPECT_TRUE(static_cast<TutorialLayer*>(overlay)->openedFromMap());
    tapPage();
    // The map's dispatcher got 21, which ends its chain; no stage was made.
    EXPECT_EQ(overlays(), 0);
    EXPECT_EQ(driver().mainLayerType(), "MapLayer");

    GameLayer* stage = openStage(1, 1);
    ASSERT_TRUE(stage);
    // The same page number as on the map, so a difference in openedFromMap() can come only from
    // the screen that opened it.
    stage->showTutorialPage(20);
    EXPECT_FALSE(static_cast<TutorialLayer*>(driver().find(kOverlay))->openedFromMap());
    tapPage();
    EXPECT_EQ(overlays(), 0);
}

TEST_F(TextPage, OpeningAPageOverAnotherLeavesOneOverlayThatRoutes) {
    // Stored before openStage() because the pages appear while the stage opens; this test never
    // calls showTutorialPage() itself.
    settings::step_no.store(1);
    GameLayer* stage = openStage(1, 3, 1);
    ASSERT_TRUE(stage);
    // Page 9 of the first play, then the dislike lesson of the food laid on stage 3 over it.
    EXPECT_EQ(overlays(), 1);
    EXPECT_EQ(page(), TutorialLayer::pageText(47));
    EXPECT_TRUE(settings::viewHateTutorial.get());
    tapPage();
    // 48 lays the pointer at the food button and no page.
    EXPECT_EQ(overlays(), 0);
}
