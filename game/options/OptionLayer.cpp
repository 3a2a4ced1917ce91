/*
 * Shows the option menu and opens what its items stand for. init() blocks touches to the layers
 * below and builds the menu, and each button reports to pushMenuBtn(), which decides by the item's
 * tag. Two items open a page as a child on top of this layer through openOverlay(); the other two
 * hand a web address to the host and leave the menu as it is.
 */
#include "game/options/OptionLayer.h"

#include "engine/core/Director.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Menu.h"
#include "game/host/GameConfig.h"
#include "game/host/HostCommands.h"
#include "game/options/AboutGameLayer.h"
#include "game/options/EditLayer.h"
#include "game/ui/FrameSprite.h"
#include "game/ui/GameSound.h"
#include "game/ui/ReturnButton.h"
#include "game/ui/TouchBlock.h"

namespace {

constexpr float kItemPadding = 10;
constexpr float kMenuDy = 14;
// The return buttons of the pages opened here sit in the bottom-left corner.
constexpr float kReturnDx = 145;
constexpr float kReturnY = 26;

}  // namespace

OptionLayer* OptionLayer::create() {
    return engine::makeAutoreleased<OptionLayer>();
}

OptionLayer::OptionLayer() : engine::LayerColor(engine::Color4B(0, 0, 0, 0)) {}

bool OptionLayer::init() {
    setContentSize(engine::Director::instance().getVisibleSize());
    blockTouchesBelow(this);
    viewOptionMenu();
    return true;
}

void OptionLayer::viewOptionMenu() {
    engine::Size win = engine::Director::instance().getVisibleSize();
    auto* background = frameSprite("bg_menu.png");
    background->setPosition(win.width / 2, win.height / 2);
    addChild(background, 0, kBackgroundTag);

    std::vector<engine::MenuItem*> items;
    for (int tag : {kHowToPlayItem, kOwnerItem, kSupportItem, kTermsItem}) {
        char picture[32];
        // The picture number is worked out from the tag: a tag of 2061 would load
        // "titlebar02.png". Renumbering the item tags therefore changes the pictures too.
        std::snprintf(picture, sizeof picture, "titlebar%02d.png", tag - 2059);
        auto* item = spriteButton(picture, [this](engine::Ref* sender) { pushMenuBtn(sender); });
        item->setTag(tag);
        items.push_back(item);
    }
    auto* menu = engine::Menu::createWithArray(items);
    menu->alignItemsVerticallyWithPadding(kItemPadding);
    menu->setPosition(win.width / 2, win.height / 2 + kMenuDy);
    addChild(menu, kMenuZ, kMenuTag);
}

void OptionLayer::pushMenuBtn(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) return;
    GameSound::playEffect(GameSound::kButton);
    switch (item->getTag()) {
        case kHowToPlayItem:
            openOverlay(AboutGameLayer::create(), kHowToPlayTag);
            break;
        case kOwnerItem:
            openOverlay(EditLayer::create(), kOwnerTag);
            break;
        case kSupportItem:
            HostCommands::send(GameConfig::supportPageUrl(), HostCommands::kNoticeUrl);
            break;
        case kTermsItem:
            HostCommands::send(GameConfig::termsPageUrl(), HostCommands::kNoticeUrl);
            break;
        default:
            break;
    }
}

void OptionLayer::openOverlay(engine::Node* overlay, int tag) {
    // A second press while the page is open changes nothing; the spare overlay just made by the
    // caller is not added.
    if (!overlay || getChildByTag(tag)) return;
    // The tag also serves as the z-order, so its value must stay above kMenuZ for the page to
    // cover the menu.
    addChild(overlay, tag, tag);
    // The button belongs to the overlay, but its callback removes the overlay from this layer,
    // finding it by the tag captured by value.
    engine::Menu* menu = addReturnButton(*overlay, 1, [this, tag] { removeChildByTag(tag); });
    float width = engine::Director::instance().getVisibleSize().width;
    // With a visible width of 320 the button's x is 160 - 145 = 15.
    if (auto* button = menu->getChildByTag(kReturnItemTag))
        button->setPosition(width / 2 - kReturnDx, kReturnY);
}
