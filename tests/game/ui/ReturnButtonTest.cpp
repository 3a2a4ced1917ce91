/*
 * Checks the return button that a helper adds to a layer: its place, its sound, its single delayed
 * action and its silence once the layer is gone.
 */
#include "UiFixture.h"
#include "engine/svc/Audio.h"
#include "engine/ui/Menu.h"
#include "game/data/SettingsKeys.h"
#include "game/ui/ReturnButton.h"

TEST_F(UiTest, ReturnButtonSitsLeftOfCentreLowAndReturnsAfterItsPress) {
    settings::isSound.set(true);
    int returns = 0;
    addReturnButton(*screen_, 7, [&] { ++returns; });
    auto info = driver_.info("3400/3401");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->frame.value_or(""), "button_return.png");
    // 568 / 2 - 145 is 139, which is why the taps below aim at (26, 139).
    EXPECT_EQ(info->worldPosition, engine::Vec2(26, 568 / 2 - 145));
    EXPECT_EQ(driver_.info("3400")->localZ, 7);

    driver_.clearSounds();
    driver_.tap({26, 139});
    EXPECT_EQ(driver_.sounds(), std::vector<std::string>{"effect:button55.mp3"});
    EXPECT_FALSE(static_cast<engine::Menu*>(driver_.find("3400"))->isEnabled());
    // Falls within the delay of the first tap, when the menu is already disabled.
    driver_.tap({26, 139});
    // Still before the action; the next 0.2 s brings the wait to 0.45 s.
    driver_.advance(0.25);
    EXPECT_EQ(returns, 0);
    driver_.advance(0.2);
    EXPECT_EQ(returns, 1);
    driver_.advance(1);
    EXPECT_EQ(returns, 1) << "a second tap on the disabled menu does nothing";
}

TEST_F(UiTest, ReturnButtonRemovedWithItsOverlayNeverReturns) {
    auto* overlay = engine::Layer::create();
    screen_->addChild(overlay);
    int returns = 0;
    addReturnButton(*overlay, 1, [&] { ++returns; });
    driver_.tap({26, 139});
    // The layer goes while the action is pending, and the button and its delay must go with it.
    overlay->removeFromParentAndCleanup(true);
    driver_.advance(1);
    EXPECT_EQ(returns, 0);
}
