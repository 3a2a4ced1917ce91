/*
 * Checks the loading popup: its layout, the highlight that walks over three figures, and its touch
 * blocking. The tests tell the active figure by its sprite frame and move the driver's clock to
 * just before and just after each step.
 */
#include "UiFixture.h"
#include "game/ui/LoadingLayer.h"

class LoadingTest : public UiTest {
protected:
    LoadingLayer* open() {
        auto* loading = LoadingLayer::create();
        // The tag given here is the 900 that the paths below start with.
        screen_->addChild(loading, LoadingLayer::kZOrder, LoadingLayer::kTag);
        loading->viewPopup();
        return loading;
    }
    // The figure (1..3) with the active look, 0 when none or several.
    int activeFigure() {
        // Negative results mark a broken popup: -1 for a missing figure and -2 for an unexpected
        // picture. They differ from 0, so a failure shows its kind.
        int active = 0;
        for (int tag = 1; tag <= 3; ++tag) {
            auto info = driver_.info("900/" + std::to_string(tag));
            if (!info) return -1;
            if (info->frame == "loading2.png") {
                if (active) return 0;
                active = tag;
            } else if (info->frame != "loading1.png") {
                return -2;
            }
        }
        return active;
    }
};

TEST_F(LoadingTest, PopupShowsFrameTextAndThreeFigures) {
    open();
    auto frame = driver_.info("900/700");
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->position, engine::Vec2(160, 284));
    EXPECT_EQ(frame->frame, "popupF.png");
    auto text = driver_.info("900/750");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, "ロード中…");
    EXPECT_EQ(text->position, engine::Vec2(160, 252));
    const float xs[] = {110, 160, 210};
    for (int tag = 1; tag <= 3; ++tag) {
        auto figure = driver_.info("900/" + std::to_string(tag));
        ASSERT_TRUE(figure);
        EXPECT_EQ(figure->position, engine::Vec2(xs[tag - 1], 298));
        EXPECT_EQ(figure->localZ, 50);
    }
}

TEST_F(LoadingTest, ActiveFigureMovesRightEvery1_4SecondsAndWrapsAround) {
    open();
    EXPECT_EQ(activeFigure(), 1) << "the first figure is active at once";
    EXPECT_FLOAT_EQ(driver_.info("900/1")->scaleX, 1.1f);
    double now = 0;
    // Takes a time since opening, not a duration, so the small offsets around each step do not add
    // up.
    auto advanceTo = [&](double t) {
        driver_.advance(t - now);
        now = t;
    };
    advanceTo(0.25);
    EXPECT_FLOAT_EQ(driver_.info("900/1")->scaleX, 1.0f) << "the pop settles in 0.2 s";
    // The active figure after each step, starting from figure 1.
    const int expected[] = {2, 3, 1, 2, 3, 1};
    for (int k = 1; k <= 6; ++k) {
        double step = LoadingLayer::kStepSeconds * k;
        // Each step is checked 0.05 s to either side. With 1.4 s steps, k = 2 expects figure 2 at
        // 2.75 s and figure 3 at 2.85 s. For k = 1 the table has no earlier entry, so the start
        // figure 1 is used.
        advanceTo(step - 0.05);
        EXPECT_EQ(activeFigure(), k == 1 ? 1 : expected[k - 2]) << "not before " << step << " s";
        advanceTo(step + 0.05);
        EXPECT_EQ(activeFigure(), expected[k - 1]) << "at " << step << " s";
    }
}

TEST_F(LoadingTest, PopupBlocksTouchesAndClosingStopsTheAnimation) {
    LoadingLayer* loading = open();
    driver_.tap(Screen::kButtonAt);
    EXPECT_EQ(screen_->presses, 0);
    loading->closePopup();
    // Longer than three steps, so an animation that outlived the popup would have had time to run.
    driver_.advance(5);
    EXPECT_EQ(driver_.find("900"), nullptr);
    driver_.tap(Screen::kButtonAt);
    EXPECT_EQ(screen_->presses, 1);
}
