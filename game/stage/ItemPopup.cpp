/*
 * Builds the item popups of the stage: a modal layer, a panel on it, and a separate contents node
 * that carries texts, pictures and buttons. A popup is made by centred or open, filled by the
 * show, ask and offer methods, and taken down by close. The ItemPopup object is only a handle to
 * nodes owned by the scene tree, so a life token records whether they still exist. The free
 * functions at the end help button handlers find their menu and delay a step.
 */
#include "game/stage/ItemPopup.h"

#include <algorithm>
#include <string>

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/gfx/Label.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Menu.h"
#include "game/data/Util.h"
#include "game/ui/FrameSprite.h"
#include "game/ui/ModalLayer.h"
#include "game/ui/UiText.h"

namespace {

// The order inside contents_: picture, then text, then buttons on top.
constexpr int kPictureZ = 2;
constexpr int kTextZ = 3;
constexpr int kMenuZ = 4;
const engine::Color4B kRed(255, 0, 0, 255);

}  // namespace

engine::Label* itemText(engine::Node* parent, const std::string& text, float size, engine::Vec2 at,
                        const engine::Color4B& colour) {
    auto* label = uiText(text, size, colour);
    label->setPosition(at);
    parent->addChild(label, kTextZ);
    return label;
}

// Returns the icon without a parent or position; the caller must set both, as offerPrice does.
engine::Sprite* featherIcon() {
    auto* feather = frameSprite("fether.png");
    feather->setRotation(-90);
    feather->setFlippedX(true);
    feather->setScale(0.4f);
    return feather;
}

// Builds the parts shared by both ways of opening. The modal must get its token here, since
// isOpen, countDown and close all depend on it.
ItemPopup ItemPopup::build(engine::Node& screen, const std::string& panel, int tag, int z) {
    ItemPopup popup;
    popup.modal_ = ModalLayer::create();
    screen.addChild(popup.modal_, z, tag);
    popup.life_ = popup.modal_->lifeToken();
    engine::Size win = engine::Director::instance().getWinSize();
    popup.panel_ = frameSprite(panel);
    popup.panel_->setPosition(win.width / 2, win.height / 2);
    // Opacity is passed down from the panel and the contents, so fading the panel fades everything
    // on it.
    popup.panel_->setCascadeOpacityEnabled(true);
    popup.modal_->addChild(popup.panel_, 1);
    // The contents have a node of their own so that open can hide them while the panel is still
    // flying in. The node isn't moved, so positions in it can be worked out from the panel's size.
    popup.contents_ = engine::Node::create();
    popup.contents_->setCascadeOpacityEnabled(true);
    popup.panel_->addChild(popup.contents_, 1);
    return popup;
}

ItemPopup ItemPopup::centred(engine::Node& screen, const std::string& panel, int tag, int z) {
    return build(screen, panel, tag, z);
}

// Opens the popup out of the point from, usually where something was tapped on the screen: the
// panel starts small and unseen there and grows while moving to the centre. Use centred for a
// popup that stands at once.
ItemPopup ItemPopup::open(engine::Node& screen, const std::string& panel, engine::Vec2 from, int tag, int z) {
    ItemPopup popup = build(screen, panel, tag, z);
    // The target is read before the panel is moved to its starting point; afterwards it would be
    // lost.
    engine::Vec2 centre = popup.panel_->getPosition();
    popup.panel_->setPosition(from);
    popup.panel_->setScale(0.1f);
    popup.panel_->setVisible(false);
    popup.panel_->setOpacity(0);
    // After a wait of 0.2 seconds the fade, the move and the scaling run side by side. The scaling
    // is the longest with 0.2 + 0.1 + 0.1, so the panel comes to rest 0.6 seconds after the call,
    // having overshot to 1.05 and dipped to 0.95.
    popup.panel_->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.2f), engine::Show::create(),
        engine::Spawn::create(engine::FadeIn::create(0.05f), engine::MoveTo::create(0.2f, centre),
                              engine::Sequence::create(engine::ScaleTo::create(0.2f, 1.05f),
                                                       engine::ScaleTo::create(0.1f, 0.95f),
                                                       engine::ScaleTo::create(0.1f, 1.0f)))));
    popup.contents_->setVisible(false);
    popup.contents_->runAction(
        engine::Sequence::create(engine::DelayTime::create(kContentsDelay), engine::Show::create()));
    return popup;
}

// Lays out the tool's picture, name, owned count and description in fractions of the panel size,
// so it fits panels of different sizes.
void ItemPopup::showTool(const std::string& picture, const std::string& name, int owned,
                         const std::string& about) {
    engine::Size size = panel_->getContentSize();
    auto* tool = frameSprite(picture);
    tool->setScale(0.5f);
    tool->setPosition(size.width * 0.22f, size.height * 0.75f);
    contents_->addChild(tool, kPictureZ);
    itemText(contents_, name, 14, {size.width * 0.62f, size.height * 0.82f});
    itemText(contents_, "（所持数：", 12, {size.width * 0.55f, size.height * 0.7f});
    // The number is a label apart from its brackets, so countDown can rewrite it alone.
    count_ = itemText(contents_, std::to_string(owned), 12, {size.width * 0.72f, size.height * 0.7f}, kRed);
    itemText(contents_, "）", 12, {size.width * 0.8f, size.height * 0.7f});
    itemText(contents_, about, 11, {size.width / 2, size.height * 0.5f});
}

// Lowers the shown count by one, reading it back from the label: 3 becomes 2, and 0 stays 0. Only
// the display changes here, not the stored items. The life test comes first because count_ goes
// away with the popup; it is null if showTool was never called.
void ItemPopup::countDown() const {
    if (!isOpen() || !count_) return;
    int owned = Util::toInt(count_->getString());
    if (owned > 0) count_->setString(std::to_string(owned - 1));
}

void ItemPopup::showNote(const std::string& text) {
    engine::Size size = panel_->getContentSize();
    itemText(contents_, text, 12, {size.width / 2, size.height * 0.3f}, kRed);
}

// Adds a question with a yes button tagged 1 and a no button tagged 2, and returns their menu so
// the caller can switch both off together.
engine::Menu* ItemPopup::askUse(std::function<void(engine::Ref*)> yes, std::function<void(engine::Ref*)> no,
                                const std::string& question) {
    engine::Size size = panel_->getContentSize();
    auto* yesButton = spriteButton("button_yes.png", std::move(yes));
    yesButton->setTag(1);
    yesButton->setPosition(size.width * 0.3f, size.height * 0.14f);
    // On a low panel the question keeps clear of the buttons.
    float buttonsTop = size.height * 0.14f + yesButton->getContentSize().height / 2;
    // The question stands at 0.3 of the height unless that is too near the buttons. With buttons
    // 40 high, a panel of 200 has their top at 28 + 20 = 48, so the text moves from 60 up to 62;
    // on a panel of 300 it stays at 90.
    itemText(contents_, question, 12, {size.width / 2, std::max(size.height * 0.3f, buttonsTop + 14)});
    auto* noButton = spriteButton("button_no.png", std::move(no));
    noButton->setTag(2);
    noButton->setPosition(size.width * 0.7f, size.height * 0.14f);
    return addMenu(yesButton, noButton);
}

// Offers the item for feathers. The icon, the price and the words are children of the buy button,
// placed by its own size, so they move and scale with it. Closing is a second button in the upper
// right corner.
engine::Menu* ItemPopup::offerPrice(int price, std::function<void(engine::Ref*)> buy,
                                    std::function<void(engine::Ref*)> close) {
    engine::Size size = panel_->getContentSize();
    auto* buyButton = spriteButton("button_select.png", std::move(buy));
    buyButton->setTag(1);
    buyButton->setPosition(size.width / 2, size.height * 0.16f);
    engine::Size b = buyButton->getContentSize();
    auto* feather = featherIcon();
    feather->setPosition(b.width * 0.2f, b.height / 2);
    buyButton->addChild(feather, 1);
    itemText(buyButton, std::to_string(price), 14, {b.width * 0.42f, b.height / 2});
    itemText(buyButton, "で使用する", 12, {b.width * 0.7f, b.height / 2});
    auto* closeButton = spriteButton("button_close.png", std::move(close));
    closeButton->setTag(2);
    closeButton->setPosition(size.width - 8, size.height - 8);
    return addMenu(buyButton, closeButton);
}

engine::Menu* ItemPopup::offerOk(std::function<void(engine::Ref*)> ok) {
    engine::Size size = panel_->getContentSize();
    auto* okButton = spriteButton("button_ok.png", std::move(ok));
    okButton->setTag(1);
    okButton->setPosition(size.width / 2, size.height * 0.14f);
    return addMenu(okButton, nullptr);
}

// Collects one or two buttons in a menu; second may be null. The menu sits at the origin so the
// buttons keep the panel positions they were given. As part of the contents it is hidden with them
// while the popup opens.
engine::Menu* ItemPopup::addMenu(engine::Node* first, engine::Node* second) {
    auto* menu = engine::Menu::create();
    menu->setPosition(engine::Vec2());
    menu->addChild(first);
    if (second) menu->addChild(second);
    contents_->addChild(menu, kMenuZ, 1);
    return menu;
}

// Waits, runs then and removes the modal, in that order, so then can still use the popup's nodes.
// Until that moment isOpen keeps answering true. If the popup is already gone, then is not called
// at all.
void ItemPopup::close(float delay, std::function<void()> then) const {
    if (!isOpen()) return;
    modal_->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                               engine::CallFunc::create(std::move(then)),
                                               engine::RemoveSelf::create()));
}

// The token belongs to the modal, so this is also right when something other than close removed
// it.
bool ItemPopup::isOpen() const {
    return !life_.expired();
}

// Finds the menu of a pressed button. The result is null if the sender isn't a node or doesn't sit
// directly in a menu, so callers must test it.
engine::Menu* senderMenu(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    return item ? dynamic_cast<engine::Menu*>(item->getParent()) : nullptr;
}

// The wait is an action of the given node, so the step depends on that node still running its
// actions.
void afterSeconds(engine::Node& node, float seconds, std::function<void()> step) {
    node.runAction(engine::Sequence::create(engine::DelayTime::create(seconds),
                                            engine::CallFunc::create(std::move(step))));
}
