/*
 * Builds a menu of one return button whose press plays a sound and then leaves the pulse and the
 * delayed callback to `pressButton`.
 */
#include "game/ui/ReturnButton.h"

#include "engine/core/Director.h"
#include "engine/ui/Menu.h"
#include "game/ui/ButtonPress.h"
#include "game/ui/FrameSprite.h"
#include "game/ui/GameSound.h"

engine::Menu* addReturnButton(engine::Node& parent, int z, std::function<void()> onReturn) {
    auto* item = spriteButton("button_return.png", [onReturn = std::move(onReturn)](engine::Ref* sender) {
        GameSound::playEffect(GameSound::kButton);
        pressButton(static_cast<engine::MenuItem*>(sender), onReturn);
    });
    item->setTag(kReturnItemTag);
    item->setPosition(26, engine::Director::instance().getVisibleSize().height / 2 - 145);
    auto* menu = engine::Menu::create(item);
    // With the menu at the origin the item's position counts from the parent's: a visible height
    // of 480 gives y 240 - 145 = 95.
    menu->setPosition(0, 0);
    parent.addChild(menu, z, kReturnMenuTag);
    return menu;
}
