/*
 * Builds the whole popup once, in init, from the tier tables of WeeklyPrizes. The texts and the
 * guide picture go into the node that addDelayedContents returns, while the close menu hangs on
 * the panel itself. The close button plays its sound and removes the popup from the callback of
 * its press effect.
 */
#include "game/ranking/WeeklyPrizeList.h"

#include <cstdio>

#include "engine/gfx/Label.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Menu.h"
#include "game/map/WeeklyPrizes.h"
#include "game/ui/ButtonPress.h"
#include "game/ui/FrameSprite.h"
#include "game/ui/GameSound.h"
#include "game/ui/PopupPanel.h"
#include "game/ui/UiText.h"

namespace {

constexpr float kLineGap = 16;

}  // namespace

WeeklyPrizeList* WeeklyPrizeList::create() {
    return engine::makeAutoreleased<WeeklyPrizeList>();
}

bool WeeklyPrizeList::init() {
    ModalLayer::init();
    engine::Sprite* panel = addPoppingPanel(*this, "popupB.png", -1);
    engine::Size size = panel->getContentSize();

    engine::Node* contents = addDelayedContents(*panel, 2);
    auto* guide = frameSprite("navigator3.png");
    guide->setPosition(size.width - 40, 50);
    contents->addChild(guide);

    // The cursor runs on through both lists, so the second starts below the first however many
    // tiers that has. A list of n tiers lowers it by 20 + 16n + 8, so three tiers take 76.
    float y = size.height - 30;
    auto addList = [&](const char* title, const std::vector<WeeklyPrizes::Tier>& tiers, const char* unit) {
        auto* heading = uiText(title, 12);
        heading->setPosition(size.width / 2, y);
        contents->addChild(heading);
        y -= kLineGap + 4;
        for (const auto& tier : tiers) {
            auto* places =
                uiText(std::string("[") + tier.places + "]", 11, engine::Color4B::BLACK, {0, 0.5f});
            places->setPosition(50, y);
            contents->addChild(places);
            auto* amount = uiText(std::to_string(tier.amount) + unit, 11, engine::Color4B::BLACK, {1, 0.5f});
            // Anchored at the right edge, so amounts of different length end in one column.
            amount->setPosition(size.width / 2 + 40, y);
            contents->addChild(amount);
            y -= kLineGap;
        }
        y -= 8;
    };
    addList("TOP100タマゴ贈呈数一覧", WeeklyPrizes::eggTiers(), "個");
    addList("TOP101〜500ハネ贈呈数一覧", WeeklyPrizes::featherTiers(), "枚");

    auto* close = spriteButton("button_close.png", [this](engine::Ref* sender) {
        GameSound::playEffect(GameSound::kClose);
        pressButton(dynamic_cast<engine::MenuItem*>(sender), [this] { removeFromParentAndCleanup(true); });
    });
    close->setTag(kCloseItem);
    engine::Size c = close->getContentSize();
    auto* menu = engine::Menu::create(close);
    // Half the button's size is added to the margin: a button 40 pt wide puts the menu 30 pt left
    // of the panel's right edge and leaves 10 pt free.
    menu->setPosition(size.width - 10 - c.width / 2, size.height - 10 - c.height / 2);
    panel->addChild(menu, 3, kCloseMenu);
    return true;
}
