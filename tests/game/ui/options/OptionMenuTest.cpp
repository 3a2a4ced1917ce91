/*
 * Walks the option menu through node paths made of tags, checking its layout, the host commands
 * its items send and the life of the pages they open. The fixture supplies the driver and records
 * message boxes in `commands`, so both tests begin with openOptions() and then tap items through
 * press(). Positions, frames and z order are read from the live nodes, so the menu has to be on
 * the running scene first.
 */
#include "OptionsWorld.h"
#include "game/host/GameConfig.h"
#include "game/options/OptionLayer.h"

namespace {

using OptionMenu = OptionsWorld;

TEST_F(OptionMenu, ShowsFourTitleBarsTopToBottomAndOpensTheSupportAndTermsPages) {
    openOptions();
    auto items = driver_->findAll("996/2050/*");
    ASSERT_EQ(items.size(), 4u);
    std::vector<std::string> frames;
    // Starts above any screen position, so the first bar passes and each later one must lie
    // strictly below the one before it.
    float above = 1e9f;
    for (const char* path : {"996/2050/2061", "996/2050/2062", "996/2050/2063", "996/2050/2064"}) {
        auto item = driver_->info(path);
        ASSERT_TRUE(item) << path;
        EXPECT_LT(item->worldPosition.y, above) << path;
        above = item->worldPosition.y;
        frames.push_back(driver_->info(std::string(path) + "/*")->frame.value_or(""));
    }
    EXPECT_EQ(frames, (std::vector<std::string>{"titlebar02.png", "titlebar03.png", "titlebar04.png",
                                                "titlebar05.png"}));
    EXPECT_FALSE(driver_->find("996/**/2060"));

    press(OptionLayer::kSupportItem);
    press(OptionLayer::kTermsItem);
    EXPECT_EQ(commands, (std::vector<std::string>{"notice_url " + GameConfig::supportPageUrl(),
                                                  "notice_url " + GameConfig::termsPageUrl()}));
    EXPECT_EQ(count("effect:button55.mp3"), 2);
}

TEST_F(OptionMenu, PagesOpenWithAReturnButtonInTheCornerThatRemovesThemOnce) {
    openOptions();
    struct Case {
        int item;
        int overlay;
    };
    for (const Case& c : {Case{OptionLayer::kHowToPlayItem, OptionLayer::kHowToPlayTag},
                          Case{OptionLayer::kOwnerItem, OptionLayer::kOwnerTag}}) {
        press(c.item);
        std::string overlay = "996/" + std::to_string(c.overlay);
        ASSERT_TRUE(driver_->find(overlay)) << c.overlay;
        EXPECT_EQ(driver_->info(overlay)->localZ, c.overlay);
        auto back = driver_->info(overlay + "/3400/3401");
        ASSERT_TRUE(back);
        // The corner in world units: x is 160 - 145 = 15.
        EXPECT_FLOAT_EQ(back->worldPosition.x, 160 - 145);
        EXPECT_FLOAT_EQ(back->worldPosition.y, 26);
        ASSERT_TRUE(driver_->tapNode(overlay + "/3400/3401"));
        EXPECT_FALSE(driver_->info(overlay + "/3400")->enabled.value_or(true)) << "one press only";
        // 0.3 s falls short of the 0.45 s delay and the further 0.2 s makes 0.5 s, just past it,
        // so the two checks bracket the removal.
        driver_->advance(0.3);
        EXPECT_TRUE(driver_->find(overlay)) << "removed 0.45 s after the press";
        driver_->advance(0.2);
        EXPECT_FALSE(driver_->find(overlay));
        EXPECT_TRUE(driver_->find("996"));
    }
}

}  // namespace
