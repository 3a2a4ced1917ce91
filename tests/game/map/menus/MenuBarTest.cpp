/*
 * Presses the buttons of the map's menu bar and checks which overlays, highlights and badges
 * result. Each test opens the map through the fixture, taps nodes by tag path and advances the
 * driver's clock past the opening delay before it looks again. Nodes are told apart by numeric
 * tags, so the checks depend on the tags the map gives them.
 */
#include "MenusWorld.h"
#include "engine/core/Layer.h"
#include "game/data/Util.h"
#include "game/map/MapLayer.h"
#include "game/options/OptionLayer.h"

namespace {

using MenuBar = MenusWorld;

// Buttons are children of node 801, so item(905) is the path "801/905".
std::string item(int tag) {
    return "801/" + std::to_string(tag);
}

TEST_F(MenuBar, TheMapIsSelectedAndTrapsAreGreyUntilASectionOpens) {
    open();
    ASSERT_TRUE(driver().find("801"));
    EXPECT_FLOAT_EQ(driver().info("801")->position.y, 84);
    EXPECT_EQ(driver().info("801")->localZ, 1100);
    EXPECT_FALSE(enabled(item(905)));
    EXPECT_EQ(driver().info(item(905) + "/*")->frame, "button_main1_2.png");
    EXPECT_FALSE(enabled(item(906)));
    EXPECT_EQ(driver().info(item(906))->color, engine::Color3B::GRAY);
    for (int tag : {907, 908, 909}) EXPECT_TRUE(enabled(item(tag))) << tag;
}

TEST_F(MenuBar, EachSectionOpensItsOverlayWithOneHighlightAndAReturnButton) {
    open();
    struct Case {
        int item;
        int overlay;
        const char* call;
    };
    // The cases run on one open map without going back in between, so each press also has to close
    // the overlay of the case before. The waits of 0.2 and 0.3 seconds fall on either side of the
    // 0.45 second delay.
    for (const Case& c : {Case{907, 999, "book"}, Case{908, 997, "gacha"}, Case{909, 996, ""}}) {
        ASSERT_TRUE(driver().tapNode(item(c.item)));
        driver().advance(0.2);
        EXPECT_FALSE(driver().find(std::to_string(c.overlay))) << "0.45 s after the press";
        driver().advance(0.3);
        ASSERT_TRUE(driver().find(std::to_string(c.overlay))) << c.item;
        EXPECT_EQ(driver().info(std::to_string(c.overlay))->localZ, c.overlay);
        if (*c.call) {
            EXPECT_EQ(countCalls(c.call), 1) << c.call;
        }
        int highlights = 0;
        for (int h = 9802; h <= 9804; ++h) {
            if (!driver().find(std::to_string(h))) continue;
            ++highlights;
            // Highlights follow the button order: 907 gives 9802, 908 gives 9803 and 909 gives
            // 9804.
            EXPECT_EQ(h, 9802 + c.item - 907);
            EXPECT_EQ(driver().info(std::to_string(h))->localZ, 1150);
        }
        EXPECT_EQ(highlights, 1) << c.item;
        EXPECT_FALSE(enabled(item(c.item)));
        EXPECT_TRUE(enabled(item(905))) << "the map section brings the area back";
        // Only one overlay at a time.
        for (int other : {999, 997, 996}) {
            if (other != c.overlay) {
                EXPECT_FALSE(driver().find(std::to_string(other)));
            }
        }
        auto back = driver().info(std::to_string(c.overlay) + "/3400/3401");
        ASSERT_TRUE(back) << c.item;
        EXPECT_FLOAT_EQ(back->worldPosition.x, 26);
        EXPECT_FLOAT_EQ(back->worldPosition.y, 568 / 2 - 145);
    }
    // The book and gacha overlays are plain layers from the fixture, while this one is the real
    // option screen, so its type can be checked.
    EXPECT_TRUE(dynamic_cast<OptionLayer*>(driver().find("996")));

    ASSERT_TRUE(driver().tapNode("996/3400/3401"));
    driver().advance(0.5);
    EXPECT_FALSE(driver().find("996"));
    EXPECT_FALSE(driver().find("9804"));
    for (int tag : {907, 908, 909}) EXPECT_TRUE(enabled(item(tag))) << tag;
    EXPECT_FALSE(enabled(item(905)));
}

TEST_F(MenuBar, TwoPressesWithinTheDelayOpenOneOverlay) {
    open();
    ASSERT_TRUE(driver().tapNode(item(907)));
    driver().advance(0.1);
    // This comes 0.1 seconds after the first press, within the delay. The result of the tap is not
    // asserted, as only the missing gacha call counts.
    driver().tapNode(item(908));
    driver().advance(0.6);
    EXPECT_EQ(countCalls("book"), 1);
    EXPECT_EQ(countCalls("gacha"), 0);
    EXPECT_EQ(driver().findAll("999").size(), 1u);
}

TEST_F(MenuBar, TheMapSectionClosesEveryOverlayButKeepsTheStagePopup) {
    openArea(1);
    ASSERT_TRUE(driver().tapNode(item(907)));
    driver().advance(0.5);
    // Plain layers take the places of further overlays, so that one press of 905 has several tags
    // to clear at once.
    for (int tag : {997, 996, 10988, 10989}) map()->addChild(engine::Layer::create(), tag, tag);
    ASSERT_TRUE(driver().tapNode("10000/801/1"));
    driver().advance(0.5);
    ASSERT_TRUE(driver().find("995"));
    ASSERT_TRUE(driver().tapNode(item(905)));
    driver().advance(0.5);
    for (int tag : {999, 997, 996, 10988, 10989}) EXPECT_FALSE(driver().find(std::to_string(tag))) << tag;
    EXPECT_TRUE(driver().find("995"));
    EXPECT_FALSE(enabled(item(905)));
    EXPECT_FALSE(driver().find("9802"));
}

TEST_F(MenuBar, ABadgeShowsNewBookKindsOnceABirdIsCaught) {
    open();
    EXPECT_FALSE(driver().find("3802"));
    EXPECT_FALSE(driver().find("3803")) << "no gacha badge before the first catch";
    Util::regData(kStart, 1, 1, 1, 100, 200, 1);
    Util::delBird(number("SELECT max(no) FROM bird_data"), 1);
    // The catch is written straight to the data, so the map is told to refresh its badges.
    map()->refreshBadgeLabel();
    ASSERT_TRUE(driver().find("3802"));
    EXPECT_FLOAT_EQ(driver().info("3802")->worldPosition.y, 110);
    EXPECT_TRUE(driver().find("3803"));
}

}  // namespace
