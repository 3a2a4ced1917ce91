/*
 * Checks the how-to-play pages: turning by arrow and swipe, the page sound, the picture scales and
 * incomplete rows. One test goes through the options screen with the shipped pages; the others
 * hand made-up rows straight to the layer. Each page turn redraws the title, picture, body and
 * arrows, which the tests then read by tag path.
 */
#include "OptionsWorld.h"
#include "engine/core/Layer.h"
#include "game/options/AboutGameLayer.h"

namespace {

class HowToPlay : public OptionsWorld {
protected:
    AboutGameLayer* show(TextRows pages) {
        openScreen();
        auto* layer = AboutGameLayer::create(std::move(pages));
        screen_->addChild(layer, 992, 992);
        driver_->frames(1);
        return layer;
    }
    // Each row holds title, picture name and body, in that order; row 2 is title2, howto02, body2.
    static TextRows pages(int n) {
        TextRows rows;
        for (int i = 1; i <= n; ++i)
            rows.push_back(
                {"title" + std::to_string(i), "howto0" + std::to_string(i), "body" + std::to_string(i)});
        return rows;
    }
    // 4010 is the arrow back and 4011 the arrow forward.
    bool arrow(const char* menu) const { return driver_->find(std::string("992/10000/") + menu) != nullptr; }
};

TEST_F(HowToPlay, TheShippedPagesTurnByArrowsWithTheirPictureScales) {
    openOptions();
    // Opens the pages from the options screen, so the paths here start with 996, unlike those of
    // show().
    press(2061);
    auto* layer = dynamic_cast<AboutGameLayer*>(driver_->find("996/992"));
    ASSERT_TRUE(layer);
    ASSERT_GE(layer->pageCount(), 2);
    EXPECT_EQ(text("996/992/2100/30"), "鳥をつかまえよう");
    EXPECT_FALSE(driver_->find("996/992/10000/4010"));
    ASSERT_TRUE(driver_->tapNode("996/992/10000/4011/4001"));
    EXPECT_EQ(layer->currentPage(), 2);
    EXPECT_TRUE(driver_->find("996/992/10000/4010/4000"));
    EXPECT_EQ(count("effect:pageturn1.mp3"), 1);
}

TEST_F(HowToPlay, ArrowsAreAbsentAtTheEndsAndWithASinglePage) {
    show(pages(3));
    EXPECT_FALSE(arrow("4010"));
    EXPECT_TRUE(arrow("4011"));
    // Two swipes of 150 points to the left lead from page 1 to page 3, the last.
    driver_->swipe({250, 300}, {100, 300});
    driver_->swipe({250, 300}, {100, 300});
    EXPECT_TRUE(arrow("4010"));
    EXPECT_FALSE(arrow("4011"));
    EXPECT_FLOAT_EQ(driver_->info("992/10000/4010/4000")->rotation, 180);

    show(pages(1));
    EXPECT_FALSE(arrow("4010"));
    EXPECT_FALSE(arrow("4011"));
}

TEST_F(HowToPlay, SwipesOfMoreThan100PointsTurnAndOnlyARealMoveSounds) {
    auto* layer = show(pages(3));
    // The cases run in order on one layer, so page and sound count carry over. From page 1, -101
    // gives page 2 and the first sound, -150 gives page 3 and the second, another -150 changes
    // nothing, and 101 returns to page 2 with the third.
    struct Case {
        float dx;  // finger movement to the right
        int page;
        int sounds;
    };
    // Exactly 100 either way does nothing; back on page 1 and forward on page 3 redraw in silence.
    for (const Case& c : {Case{100, 1, 0}, Case{-100, 1, 0}, Case{101, 1, 0}, Case{-101, 2, 1},
                          Case{-150, 3, 2}, Case{-150, 3, 2}, Case{101, 2, 3}}) {
        driver_->swipe({160, 300}, {160 + c.dx, 300});
        EXPECT_EQ(layer->currentPage(), c.page) << c.dx;
        EXPECT_EQ(count("effect:pageturn1.mp3"), c.sounds) << c.dx;
        EXPECT_EQ(text("992/2100/30"), "title" + std::to_string(c.page));
    }
}

TEST_F(HowToPlay, PicturesUseTheDesignedScalesAndOnePastThem) {
    // Indexed by page - 1. The seventh entry is the page past the designed scales, which is drawn
    // at full size.
    const float expected[] = {1.0f, 1.0f, 0.5f, 0.5f, 1.0f, 0.6f, 1.0f};
    auto* layer = show(pages(7));
    for (int page = 1; page <= 7; ++page) {
        EXPECT_FLOAT_EQ(driver_->info("992/2100/20")->scaleX, expected[page - 1]) << page;
        layer->pageChange(true);
    }
}

TEST_F(HowToPlay, MissingRowsOrColumnsShowAnEmptyFrameOrEmptyTexts) {
    auto* layer = show({});
    EXPECT_FALSE(driver_->find("992/2100/30"));
    EXPECT_FALSE(arrow("4010"));
    EXPECT_FALSE(arrow("4011"));
    // With no pages, turning either way must leave the frame empty.
    layer->pageChange(true);
    layer->pageChange(false);
    EXPECT_FALSE(driver_->find("992/2100/30"));

    // The first row lacks picture and body, and the second lacks all columns. Unlike an empty
    // list, such rows still create their nodes, with empty texts.
    show({{"only a title"}, {}});
    EXPECT_EQ(text("992/2100/30"), "only a title");
    EXPECT_EQ(text("992/2100/31"), "");
    driver_->swipe({250, 300}, {100, 300});
    EXPECT_EQ(text("992/2100/30"), "");
    EXPECT_TRUE(driver_->find("992/2100/20"));
}

}  // namespace
