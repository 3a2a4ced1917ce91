/*
 * Checks the popup that a tap on a stage icon opens over the area view, from its contents to the
 * way it hands over to the stage screen or the gate popup. The tests write stage rows and records,
 * open the area, tap an icon and let the driver run until the panel has grown. Node 995 holds the
 * popup, with the main panel under 2100 and the star detail panel under 2110. The condition
 * sentence and the spacing of the picture rows are static functions, so those are checked without
 * a scene.
 */
#include <algorithm>

#include "MapWorld.h"
#include "engine/testing/NodeInfo.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/map/MapLayer.h"
#include "game/map/StagePopup.h"

namespace {

// Stage 3 gives "10000/803/3": the button tag is the stage number plus 800, its icon child the
// number itself.
std::string icon(int stage) {
    return "10000/" + std::to_string(stage + 800) + "/" + std::to_string(stage);
}

}  // namespace

using StagePopupView = MapWorld;

// Checked in two moments: right after the tap, with the panel at a tenth of its size and the go
// button hidden, and after 0.8 s, when it is full size and its buttons show.
TEST_F(StagePopupView, GrowsFromTheIconAndShowsStarsConditionAndStatus) {
    // The money record 25 passes the target 20 and earns star 1; the 1 kind is short of the target
    // 2, so star 2 stays dark. That is why the texts "25" and "2" are looked for below.
    unlock(1, 1, false, 25, 1, 0);
    Util::updateStageData(1, 1, 2, 1);
    openArea(1);
    ASSERT_TRUE(driver().tapNode(icon(1)));
    ASSERT_TRUE(driver().find("995/2100"));
    EXPECT_TRUE(played("button55.mp3"));
    EXPECT_FLOAT_EQ(driver().info("995/2100")->scaleX, 0.1f);
    EXPECT_FALSE(driver().info("995/2100/3500")->visible);
    driver().advance(0.8);
    auto panel = driver().info("995/2100");
    EXPECT_FLOAT_EQ(panel->scaleX, 1.0f);
    EXPECT_FLOAT_EQ(panel->worldPosition.x, 160);
    EXPECT_FLOAT_EQ(panel->worldPosition.y, 284);
    EXPECT_TRUE(driver().info("995/2100/3300")->visible);
    EXPECT_TRUE(driver().info("995/2100/3500")->visible);
    // The stars stand 30 below the panel's top, 47 apart, clear of the ranking and close buttons in the
    // corners beside them.
    const engine::Size panelSize = panel->contentSize;
    for (int j = 1; j <= 3; ++j) {
        auto star = driver().info("995/2100/*/3600/" + std::to_string(j));
        EXPECT_FLOAT_EQ(star->position.x, panelSize.width / 2 + 47 * (j - 2)) << j;
        EXPECT_FLOAT_EQ(star->position.y, panelSize.height - 30) << j;
    }
    EXPECT_LE(driver().info("995/2100/3300/3301")->boundingBox.getMaxX(),
              driver().info("995/2100/*/3600/1")->boundingBox.getMinX());
    EXPECT_GE(driver().info("995/2100/3400/3401")->boundingBox.getMinX(),
              driver().info("995/2100/*/3600/3")->boundingBox.getMaxX());
    // Star 1 is reached and shows the record; star 2 is not and shows the target.
    EXPECT_EQ(driver().info("995/2100/*/3600/1")->frame.value_or(""), "mission_star1_1.png");
    EXPECT_EQ(driver().info("995/2100/*/3600/2")->frame.value_or(""), "mission_star2_0.png");
    std::vector<std::string> texts;
    // The texts are gathered from the whole panel and searched by content, so the checks do not
    // depend on the labels' tags or order.
    for (engine::Node* node : driver().findAll("995/2100/*/*")) {
        if (auto text = engine::testing::NodeInfo::of(node).text) texts.push_back(*text);
    }
    auto has = [&](const std::string& t) { return std::find(texts.begin(), texts.end(), t) != texts.end(); };
    EXPECT_TRUE(has("25"));
    EXPECT_TRUE(has("2"));
    EXPECT_TRUE(has(Util::getStageName(1) + "1"));
    EXPECT_TRUE(has("このステージで捕獲しよう"));
    EXPECT_TRUE(has("[0/1]"));
    EXPECT_TRUE(has("罠を仕掛けてあります"));
    EXPECT_TRUE(has("エサがありません"));

    ASSERT_TRUE(driver().tapNode("995/2100/3400/3401"));
    driver().advance(0.5);
    EXPECT_FALSE(driver().find("995"));
}

// Both stages go through the same steps, so the stamp can differ only through their cleared state.
TEST_F(StagePopupView, OnlyAClearedStageCarriesTheStampAtThePanelsTopLeft) {
    unlock(1, 1, true);
    // Marks the clear as already shown; otherwise opening the area would play it and block the tap
    // on the icon.
    settings::cACtion(1, 1).set(true);
    unlock(1, 2);
    auto stamp = [this]() -> std::optional<engine::testing::NodeInfo> {
        for (engine::Node* node : driver().findAll("995/2100/*/*")) {
            auto info = engine::testing::NodeInfo::of(node);
            if (info.frame.value_or("") == "stamp_clear.png") return info;
        }
        return std::nullopt;
    };
    for (int stage : {1, 2}) {
        openArea(1);
        ASSERT_TRUE(driver().tapNode(icon(stage)));
        driver().advance(0.8);
        auto found = stamp();
        EXPECT_EQ(found.has_value(), stage == 1) << stage;
        // Stage 2 has no stamp, so there is no position to check.
        if (!found) continue;
        float top = driver().info("995/2100")->contentSize.height;
        EXPECT_FLOAT_EQ(found->position.x, 16);
        EXPECT_FLOAT_EQ(found->position.y, top - 90);
    }
}

// Go stores the stage and the icon's x position, cut to a whole number, right at the tap. The map
// stays the main layer at the start of the fade, and the stage screen has taken over 1.5 s after
// the tap.
TEST_F(StagePopupView, GoWritesTheStageAndEntersTheStageScreenThroughTheTileFade) {
    unlock(1, 2);
    openArea(1);
    ASSERT_TRUE(driver().tapNode(icon(2)));
    driver().advance(0.8);
    ASSERT_TRUE(driver().tapNode("995/2100/3500/3501"));
    EXPECT_EQ(settings::stage_no.get(), 2);
    EXPECT_EQ(settings::area_x_pos.get(), static_cast<int>(driver().info(icon(2))->worldPosition.x));
    EXPECT_TRUE(played("button35.mp3"));
    driver().advance(0.1);
    EXPECT_EQ(driver().mainLayerType(), "MapLayer");
    driver().advance(1.4);
    EXPECT_EQ(driver().mainLayerType(), "GameLayer");
}

// After a completed area, area_no already names the next area while the old one is still on
// screen. The popup has to use the area shown, or a tap on stage 3 would lead to stage 3 of area
// 2.
TEST_F(StagePopupView, AfterTheAreaCompletesItsOwnStagesStillOpenAndEnterThisArea) {
    for (int s = 1; s <= 11; ++s) {
        unlock(1, s, true);
        // Stages 1 to 10 count as shown, which leaves stage 11 as the one pending clear that
        // completes the area.
        settings::cACtion(1, s).set(s < 11);
    }
    settings::clear_(1).store(true);
    openArea(1);
    // The popup appears at 2 s and its button answers 2 s later, so 4.2 s is just late enough for
    // the tap.
    driver().advance(4.2);
    ASSERT_EQ(settings::area_no.get(), 2);  // the next area is the one to show next
    ASSERT_TRUE(driver().tapNode("1700/2100/3400/3401"));
    driver().advance(1.2);
    ASSERT_TRUE(driver().tapNode("1700/2100/3400/3401"));
    driver().advance(0.6);
    ASSERT_FALSE(driver().find("1700"));

    ASSERT_TRUE(driver().tapNode(icon(3)));
    driver().advance(0.8);
    bool titled = false;
    // Stage 3 exists in both areas, so the title has to carry the name of area 1.
    for (engine::Node* node : driver().findAll("995/2100/*/*"))
        titled = titled || engine::testing::NodeInfo::of(node).text == Util::getStageName(1) + "3";
    EXPECT_TRUE(titled);
    ASSERT_TRUE(driver().tapNode("995/2100/3500/3501"));
    // Go writes the area back from 2 to 1 together with the stage.
    EXPECT_EQ(settings::area_no.get(), 1);
    EXPECT_EQ(settings::stage_no.get(), 3);
}

// Stage 5 of area 1 is a gate. The popup builds its frame and close button but leaves out ranking,
// go and the detail panel, then calls the gate screen, which the recorder notes as "gate 5".
TEST_F(StagePopupView, GateShowsOnlyItsFrameAndHandsOverToTheGatePopup) {
    unlock(1, 5);
    openArea(1);
    ASSERT_TRUE(driver().tapNode(icon(5)));
    driver().advance(0.8);
    EXPECT_TRUE(driver().find("995/2100/3400"));
    EXPECT_FALSE(driver().find("995/2100/3300"));
    EXPECT_FALSE(driver().find("995/2100/3500"));
    EXPECT_FALSE(driver().find("995/2110"));
    EXPECT_EQ(countCalls("gate 5"), 1);
}

// The detail panel exists from the start but is hidden until a star is pressed. Star 2 shows its
// condition, the record of 1 kind and one picture per listed kind from tag 300 on.
TEST_F(StagePopupView, StarPressFillsTheDetailPanelAndALaterPressReplacesItsPictures) {
    unlock(1, 1, false, 5, 1, 0);
    openArea(1);
    ASSERT_TRUE(driver().tapNode(icon(1)));
    driver().advance(0.8);
    EXPECT_FALSE(driver().info("995/2110")->visible);
    ASSERT_TRUE(driver().tapNode("995/2100/*/3600/2"));
    driver().advance(0.5);
    EXPECT_TRUE(driver().info("995/2110")->visible);
    EXPECT_EQ(driver().info("995/2110/189")->text.value_or(""), "[星2の獲得条件]");
    EXPECT_EQ(driver().info("995/2110/190")->text.value_or(""), "鳥を2種類以上揃える");
    EXPECT_EQ(driver().info("995/2110/191")->text.value_or(""), "1");
    // Stage 1 lists kinds 1 and 2, neither caught there: silhouettes.
    ASSERT_TRUE(driver().find("995/2110/301"));
    EXPECT_EQ(driver().info("995/2110/300")->opacity, 130);

    ASSERT_TRUE(driver().tapNode("995/2100/*/3600/1"));
    driver().advance(0.5);
    EXPECT_EQ(driver().info("995/2110/190")->text.value_or(""), "罠1回でハネ20枚以上獲得する");
    // The pictures of star 2 must be gone, or they would lie under the contents of star 1.
    EXPECT_FALSE(driver().find("995/2110/300"));
    EXPECT_TRUE(driver().find("995/2110/195"));
}

// The row's four clear terms are all empty. The tap still sounds, which shows that it arrived, but
// no popup is built.
TEST_F(StagePopupView, StageWithoutClearTermsOpensNothing) {
    replaceStages(1, {stageLine(1, 1, 3, "0", 55, 194, ",,,")});
    openArea(1);
    ASSERT_TRUE(driver().tapNode(icon(1)));
    EXPECT_TRUE(played("button55.mp3"));
    EXPECT_FALSE(driver().find("995"));
}

// The terms are type, kinds, counts and mode, where kinds and counts may be lists split by spaces.
// A count enters the sentence when no kind is listed: "3" without kinds gives 3羽, while "1 1" for
// kinds "2 5" leaves the number out. An unknown mode gives an empty sentence.
TEST(StagePopupText, ConditionSentenceFollowsTheClearTerms) {
    struct Case {
        std::string terms[4];
        std::string sentence;
    };
    const Case cases[] = {
        {{"bird", "1", "1", "sum"}, "このステージで捕獲しよう"},
        {{"bird", "", "3", "1"}, "罠1回で3羽捕獲しよう"},
        {{"bird", "2 5", "1 1", "1"}, "罠1回で捕獲しよう"},
        {{"bird", "", "3", "other"}, ""},
        {{"not_bird", "4", "2", ""}, "罠1回で指定鳥以外を捕獲しよう"},
        {{"point", "", "60", ""}, "ハネを60枚獲得しよう"},
        {{"only_bird", "5", "2", ""}, "罠1回で指定鳥だけ捕獲しよう"},
        {{"gate", "", "", ""}, "クリア条件を記載する箇所"},
    };
    for (const Case& c : cases) EXPECT_EQ(StagePopup::clearSentence(c.terms), c.sentence) << c.terms[0];
}

// The second argument is the farthest offset from the middle. Five pictures at 75 share a width of
// 150 in four gaps of 37.5, and four share it in three gaps of 50. Two stay 60 apart instead of
// moving out to the edges, and an empty row gives an empty list.
TEST(StagePopupText, PictureRowsSpreadEvenlyPastFour) {
    EXPECT_EQ(StagePopup::rowOffsets(2, 75), (std::vector<float>{-30, 30}));
    EXPECT_EQ(StagePopup::rowOffsets(4, 75), (std::vector<float>{-75, -25, 25, 75}));
    EXPECT_EQ(StagePopup::rowOffsets(4, 90), (std::vector<float>{-90, -30, 30, 90}));
    EXPECT_EQ(StagePopup::rowOffsets(5, 75), (std::vector<float>{-75, -37.5f, 0, 37.5f, 75}));
    EXPECT_TRUE(StagePopup::rowOffsets(0, 75).empty());
}

TEST_F(StagePopupView, ShortBirdListsAndLongKindListsStayInsideTheirRows) {
    // Three counts for one listed bird; six kinds for the star-2 panel.
    replaceStages(1, {"1,1,1 2 3 4 5 6,3,,bird,3,1 1 1,sum,0,20,2,2,55,194,0,0,0"});
    unlock(1, 1);
    openArea(1);
    ASSERT_TRUE(driver().tapNode(icon(1)));
    driver().advance(0.8);
    int progress = 0;
    for (engine::Node* node : driver().findAll("995/2100/*/*")) {
        progress += engine::testing::NodeInfo::of(node).text.value_or("") == "[0/1]";
    }
    // The row is built from the listed birds, so the two surplus counts add nothing.
    EXPECT_EQ(progress, 1);
    ASSERT_TRUE(driver().tapNode("995/2100/*/3600/2"));
    driver().advance(0.5);
    auto first = driver().info("995/2110/300");
    auto last = driver().info("995/2110/305");
    ASSERT_TRUE(first && last);
    auto panel = driver().info("995/2110");
    // The outer two of the six pictures, tags 300 and 305, are compared in world coordinates,
    // since picture and panel boxes may otherwise be measured from different parents.
    EXPECT_GE(first->worldBoundingBox.getMinX(), panel->worldBoundingBox.getMinX());
    EXPECT_LE(last->worldBoundingBox.getMaxX(), panel->worldBoundingBox.getMaxX());
}
