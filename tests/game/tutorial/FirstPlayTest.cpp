/*
 * Plays the start of the tutorial by taps on the area map, the stage list and the stage, and
 * checks after each tap which page, sheet or pointer is up. The fixture begins every test at step
 * 1; the tests of the mission sheet move to step 14 and choose an area before they open the map,
 * then ask for a page directly. An overlay count of 0 marks the points where the player is left to
 * the pointer or the screen itself.
 */
#include "TutorialWorld.h"
#include "game/data/SettingsKeys.h"
#include "game/map/MapLayer.h"
#include "game/stage/GameLayer.h"
#include "game/tutorial/TutorialLayer.h"

// The guided first play through the real screens, as a new player taps it.
class FirstPlay : public TutorialWorld {
protected:
    // Runs before the test body, so the step is in place when the first screen opens; a test that
    // needs another step overwrites it.
    FirstPlay() { settings::step_no.store(1); }

    // Finds the pointer by its picture among the nodes below 994. A node without a frame reads as
    // an empty string and is passed over.
    bool guideOnAreaMap() {
        for (engine::Node* node : driver().findAll("994/*")) {
            if (engine::testing::NodeInfo::of(node).frame.value_or("") == "guide.png") return true;
        }
        return false;
    }
};

TEST_F(FirstPlay, TheAreaMapShowsPagesTwoToSixWithTheMissionSheetThenOnlyTheGuideAtAreaOne) {
    ASSERT_TRUE(openMap());
    EXPECT_EQ(page(), TutorialLayer::pageText(2));
    EXPECT_NE(page().find("ことりのすけ"), std::string::npos);
    tapPage();
    EXPECT_EQ(page(), TutorialLayer::pageText(3));
    tapPage();
    EXPECT_EQ(page(), TutorialLayer::pageText(4));
    tapPage();
    // The mission sheet of area 1: its last stage's bird, a silhouette with "?".
    EXPECT_EQ(driver().info(kPanel)->frame.value_or(""), "mission_paper.png");
    // The sheet's parts are reached by tag below panel 2000 of overlay 2001.
    auto bird = driver().info("2001/2000/" + std::to_string(TutorialLayer::kPictureTag));
    ASSERT_TRUE(bird);
    EXPECT_EQ(bird->frame.value_or(""), "bird007_1.png");
    EXPECT_EQ(bird->opacity, 130);
    EXPECT_EQ(bird->color, engine::Color3B::BLACK);
    EXPECT_FLOAT_EQ(bird->scaleX, 0.5f);
    EXPECT_EQ(driver().info("2001/2000/" + std::to_string(TutorialLayer::kQuestionTag))->text.value_or(""),
              "?");
    EXPECT_EQ(driver().info("2001/2000/" + std::to_string(TutorialLayer::kNameTag))->text.value_or(""),
              "「モズ」を\n捕獲せよ！");
    EXPECT_EQ(driver().info("2001/2000/" + std::to_string(TutorialLayer::kNoteTag))->text.value_or(""),
              "目撃エリア：原っぱ");
    // Without this check the one at the end would also pass if the guide had stood there from the
    // beginning.
    EXPECT_FALSE(guideOnAreaMap());
    tapPage();
    EXPECT_EQ(overlays(), 1);
    EXPECT_EQ(page(), TutorialLayer::pageText(5));
    tapPage();
    EXPECT_EQ(page(), TutorialLayer::pageText(6));
    tapPage();
    EXPECT_EQ(overlays(), 0);
    EXPECT_TRUE(guideOnAreaMap());
}

TEST_F(FirstPlay, TheMissionSheetAfterAreaOneNamesAreaTwosBirdThenPageThirty) {
    settings::step_no.store(14);
    // The area decides the bird: 2 gives bird012 here, where area 1 gives bird007.
    settings::area_no.store(2);
    MapLayer* map = openMap();
    ASSERT_TRUE(map);
    map->tutorialView(30);
    EXPECT_EQ(driver().info("2001/2000/" + std::to_string(TutorialLayer::kPictureTag))->frame.value_or(""),
              "bird012_1.png");
    EXPECT_EQ(driver().info("2001/2000/" + std::to_string(TutorialLayer::kNameTag))->text.value_or(""),
              "「カワセミ」を\n捕獲せよ！");
    tapPage();
    // The count stays at 1 because the text page takes the place of the sheet. Its wording is
    // spelled out below instead of read through pageText, so a changed text makes the test fail.
    EXPECT_EQ(overlays(), 1);
    EXPECT_EQ(page(), "公園ではこの鳥をさがしてね\nがんばってつかまえよう");
}

TEST_F(FirstPlay, AnAreaNumberOfZeroReadsAsAreaOne) {
    settings::step_no.store(14);
    // Zero must lead to the same picture as area 1, bird007, and not to an empty sheet.
    settings::area_no.store(0);
    MapLayer* map = openMap();
    ASSERT_TRUE(map);
    map->tutorialView(5);
    EXPECT_EQ(driver().info("2001/2000/" + std::to_string(TutorialLayer::kPictureTag))->frame.value_or(""),
              "bird007_1.png");
}

TEST_F(FirstPlay, AreaOneThenStageOneThenGoLeadIntoTheStagePages) {
    ASSERT_TRUE(openArea(1));
    EXPECT_EQ(page(), TutorialLayer::pageText(7));
    tapPage();
    EXPECT_EQ(overlays(), 0);
    auto guide = driver().info("10000/888");
    ASSERT_TRUE(guide);
    EXPECT_EQ(guide->position, engine::Vec2(55, 234));

    ASSERT_TRUE(driver().tapNode("10000/801/1"));
    // The popup 995 and page 8 are looked for only after this time has passed.
    driver().advance(1.2);
    EXPECT_EQ(page(), TutorialLayer::pageText(8));
    ASSERT_TRUE(driver().find("995"));
    tapPage();
    EXPECT_EQ(overlays(), 0);
    // The bar is recognised by its size and position together, 110 by 3 at (160, 314). One match
    // among the nodes of 995 is enough, since the result is carried through the loop.
    bool redBar = false;
    for (engine::Node* node : driver().findAll("995/*")) {
        auto info = engine::testing::NodeInfo::of(node);
        redBar =
            redBar || (info.contentSize == engine::Size(110, 3) && info.position == engine::Vec2(160, 314));
    }
    EXPECT_TRUE(redBar);

    ASSERT_TRUE(driver().tapNode("995/2100/3500/3501"));
    driver().advance(2);
    // Asserted before the pages are read, because pages 9 and 10 belong to the stage and mean
    // nothing if the map is still up.
    ASSERT_EQ(driver().mainLayerType(), "GameLayer");
    EXPECT_EQ(page(), TutorialLayer::pageText(9));
    tapPage();
    EXPECT_EQ(page(), TutorialLayer::pageText(10));
    tapPage();
    // Step 11 is the pointer at the traps button; no page is left.
    EXPECT_EQ(overlays(), 0);
    ASSERT_TRUE(driver().info("888"));
    EXPECT_EQ(driver().info("888")->position, engine::Vec2(100, 130));
}
