/*
 * Checks that a modal layer keeps touches from the screen below while a menu placed on it still
 * works, and that this lasts until the layer is removed.
 */
#include "UiFixture.h"
#include "engine/ui/Menu.h"
#include "game/ui/FrameSprite.h"
#include "game/ui/LoadingLayer.h"
#include "game/ui/ModalLayer.h"

namespace {

constexpr int kModalTag = 994;
constexpr int kPopupMenuTag = 7;

}  // namespace

TEST_F(UiTest, ModalLayerBlocksTouchesBelowWhileItsOwnMenuWorks) {
    auto* modal = ModalLayer::create();
    int popupPresses = 0;
    auto* button = spriteButton("button_ok.png", [&](engine::Ref*) { ++popupPresses; });
    auto* menu = engine::Menu::create(button);
    menu->setPosition(160, 200);
    modal->addChild(menu, 1, kPopupMenuTag);
    // Added after its menu is in place, above the screen's own button menu, whose z order is 1.
    screen_->addChild(modal, kModalTag, kModalTag);
    driver_.frames(1);

    for (engine::Vec2 at : {Screen::kButtonAt, engine::Vec2(1, 1), engine::Vec2(319, 567)}) driver_.tap(at);
    // A drag that begins on the covered button must not press it either.
    driver_.drag(Screen::kButtonAt, {200, 400}, 0.3);
    EXPECT_EQ(screen_->presses, 0);
    driver_.tap({160, 200});
    EXPECT_EQ(popupPresses, 1);

    // A long wait shows that the layer has no timeout of its own.
    driver_.advance(30);
    ASSERT_NE(driver_.find("994"), nullptr) << "the layer stays until its owner removes it";
    driver_.tap(Screen::kButtonAt);
    EXPECT_EQ(screen_->presses, 0);

    modal->removeFromParentAndCleanup(true);
    driver_.frames(1);
    driver_.tap(Screen::kButtonAt);
    EXPECT_EQ(screen_->presses, 1);
}
