/*
 * Puts a modal layer with a titled panel, a row of app buttons and a close button over a node, and
 * translates an app button's tag into the host's code. One table drives both the buttons and the
 * translation, so an entry's icon, tag and code move together. App presses go straight to the
 * caller's callback; the close button is what removes the layer here.
 */
#include "game/ui/SharePopup.h"

#include <vector>

#include "engine/core/Director.h"
#include "engine/gfx/Label.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Menu.h"
#include "game/ui/ButtonPress.h"
#include "game/ui/FrameSprite.h"
#include "game/ui/GameSound.h"
#include "game/ui/ModalLayer.h"
#include "game/ui/UiText.h"

namespace SharePopup {

namespace {

constexpr float kAppPadding = 6;
constexpr float kCloseInset = 22;
constexpr float kTitleDrop = 30;
// Below the centre when the close button leaves the bottom free.
constexpr float kLowAppRow = 10;

// `hostCode` is what `hostAppCode` returns and doesn't follow the table order: the first entry,
// tag 30021, has code 2.
struct App {
    const char* icon;
    int hostCode;
};
// In tag order from kFirstAppTag.
constexpr App kApps[kAppCount] = {
    {"icon_sns4.png", 2}, {"icon_sns1.png", 1}, {"icon_sns2.png", 3}, {"icon_sns3.png", 4}};

}  // namespace

ModalLayer* open(engine::Node& parent, int tag, Close close, std::function<void(engine::Ref*)> appPressed,
                 std::function<void()> closed) {
    auto* layer = ModalLayer::create();
    parent.addChild(layer, kZOrder, tag);
    engine::Size win = engine::Director::instance().getVisibleSize();
    auto* panel = frameSprite("popupF.png");
    panel->setPosition(win.width / 2, win.height / 2);
    layer->addChild(panel, 1, kPanelTag);
    // Everything below is placed in the panel's own coordinates, counted from its lower left
    // corner.
    engine::Size size = panel->getContentSize();
    auto* title = uiText("友達とシェアしよう！", 13);
    title->setPosition(size.width / 2, size.height - kTitleDrop);
    panel->addChild(title, 2);

    std::vector<engine::MenuItem*> buttons;
    for (int n = 0; n < kAppCount; ++n) {
        auto* button = spriteButton(kApps[n].icon, appPressed);
        button->setTag(kFirstAppTag + n);
        buttons.push_back(button);
    }
    auto* apps = engine::Menu::createWithArray(buttons);
    apps->alignItemsHorizontallyWithPadding(kAppPadding);
    apps->setPosition(size.width / 2, size.height / 2 - (close == Close::TopRight ? kLowAppRow : 0));
    panel->addChild(apps, 2, kAppMenuTag);

    auto* closeButton = spriteButton("button_close2.png", [layer, closed](engine::Ref* sender) {
        GameSound::playEffect(GameSound::kClose);
        // The layer leaves its parent before `closed` runs, so the callback finds the popup
        // already gone.
        pressButton(dynamic_cast<engine::MenuItem*>(sender), [layer, closed] {
            layer->removeFromParent();
            if (closed) closed();
        });
    });
    closeButton->setTag(kCloseItemTag);
    auto* closeMenu = engine::Menu::create(closeButton);
    if (close == Close::TopRight) {
        closeMenu->setPosition(size.width - kCloseInset, size.height - kCloseInset);
    } else {
        closeMenu->setPosition(size.width / 2, kCloseInset);
    }
    panel->addChild(closeMenu, 3, kCloseMenuTag);
    return layer;
}

int hostAppCode(int tag) {
    // The range check guards the table access: tag 30022 gives index 1 and code 1, while 30025 is
    // past the end and gives 0.
    return tag >= kFirstAppTag && tag < kFirstAppTag + kAppCount ? kApps[tag - kFirstAppTag].hostCode : 0;
}

}  // namespace SharePopup
