/*
 * Asks whether to end the game and carries out the answer. open() puts the dialog on a screen,
 * init() builds the panel, the texts and the two buttons, and both buttons lead to answer(). That
 * passes the tapped item on to the caller's handler or, without one, to onKeyReleasedYes(), which
 * reads the answer from the item's tag.
 */
#include "game/ui/ExitDialog.h"

#include "engine/core/Director.h"
#include "engine/gfx/Label.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Menu.h"
#include "game/ui/FrameSprite.h"
#include "game/ui/GameSound.h"
#include "game/ui/UiText.h"

namespace {

constexpr int kContentZ = 51;
constexpr float kButtonGap = 10;

}  // namespace

ExitDialog* ExitDialog::open(engine::Node& screen, int tag, engine::MenuItem::Callback handler) {
    // The search goes by type, not by tag, so a second dialog is refused even when it asks for
    // another tag.
    for (engine::Node* child : screen.getChildren())
        if (dynamic_cast<ExitDialog*>(child)) return nullptr;
    auto* dialog = create();
    // The buttons look at handler_ only when tapped, so it can be set after they are built.
    dialog->handler_ = std::move(handler);
    screen.addChild(dialog, kZOrder, tag);
    return dialog;
}

ExitDialog* ExitDialog::create() {
    return engine::makeAutoreleased<ExitDialog>();
}

bool ExitDialog::init() {
    // Must come first: it sets the content size to the window's, from which the positions below
    // are worked out.
    ModalLayer::init();
    engine::Size win = getContentSize();
    auto* panel = frameSprite("popupF.png");
    panel->setPosition(win.width / 2, win.height / 2);
    addChild(panel, kContentZ, kPanelTag);
    auto* title = uiText("ゲームを終了します", 14);
    title->setPosition(win.width / 2, win.height / 2 + 40);
    addChild(title, kContentZ);
    auto* question = uiText("よろしいですか？", 12);
    question->setPosition(win.width / 2, win.height / 2 + 14);
    addChild(question, kContentZ);

    auto* yes = spriteButton("button_yes.png", [this](engine::Ref* s) { answer(s); });
    yes->setTag(kYesItem);
    auto* no = spriteButton("button_no.png", [this](engine::Ref* s) { answer(s); });
    // 2100 is the panel's tag too, but this item is a child of the menu and the panel a child of
    // the dialog.
    no->setTag(kNoItem);
    auto* menu = engine::Menu::create(yes, no);
    menu->setDefaultItem(yes);
    menu->alignItemsHorizontallyWithPadding(kButtonGap);
    menu->setPosition(win.width / 2, win.height / 2 - 30);
    addChild(menu, kContentZ, kMenuTag);
    return true;
}

void ExitDialog::answer(engine::Ref* sender) {
    if (handler_) {
        handler_(sender);
    } else {
        onKeyReleasedYes(sender);
    }
}

bool ExitDialog::onKeyReleasedYes(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    // A sender that is null or not a node counts as no.
    bool yes = item && item->getTag() == kYesItem;
    GameSound::playEffect(yes ? GameSound::kButton : GameSound::kClose);
    // The removal may destroy the dialog, so the lines after it use only the local `yes`, no
    // member.
    removeFromParentAndCleanup(true);
    if (yes) engine::Director::instance().end();
    return yes;
}
