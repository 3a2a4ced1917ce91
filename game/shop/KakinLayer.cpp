/*
 * Shows a page of four products, hands a tapped one to the host's store and credits it when the
 * host reports success. Creating the layer draws no page; viewMenus or viewMenus2 does that, both
 * through viewPage. A button's tag becomes a product number in pushMenuBtn, and the number
 * reported to onSuccess is looked up in the same table. A tap alone changes no balance; the credit
 * goes out through the opener, which is held by reference and so must outlive the layer.
 */
#include "game/shop/KakinLayer.h"

#include <vector>

#include "engine/core/Director.h"
#include "engine/gfx/Label.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Menu.h"
#include "game/data/SettingsKeys.h"
#include "game/host/AppPlatform.h"
#include "game/ui/ButtonPress.h"
#include "game/ui/FrameSprite.h"
#include "game/ui/GameSound.h"
#include "game/ui/MyErrorLayer.h"
#include "game/ui/OverlayOpener.h"
#include "game/ui/TouchBlock.h"
#include "game/ui/UiText.h"

namespace {

// The order is binding: a product's number is its place counted from 1, so moving a row changes
// what a number sells and credits. Eggs fill the first four rows and feathers the last four,
// matching the two pages. The price is only text for the button.
constexpr KakinLayer::Product kProducts[] = {
    {"button_kakin1-1.png", "¥480", 5, 0},     {"button_kakin1-2.png", "¥840", 10, 0},
    {"button_kakin1-3.png", "¥2300", 30, 0},   {"button_kakin1-4.png", "¥4200", 60, 0},
    {"button_kakin2-1.png", "¥120", 0, 200},   {"button_kakin2-2.png", "¥480", 0, 1000},
    {"button_kakin2-3.png", "¥2000", 0, 5000}, {"button_kakin2-4.png", "¥5000", 0, 14000},
};
constexpr int kPerPage = 4;
constexpr float kCreditRoll = 0.8f;
constexpr float kButtonPadding = 10;
constexpr float kTitleDy = 25;
constexpr float kPriceDx = 50;
constexpr float kCloseY = 22;
constexpr float kEdgeRoom = 42;

}  // namespace

// onSuccess passes on whatever number the host reports, so anything outside the table must give
// nullptr here.
const KakinLayer::Product* KakinLayer::product(int number) {
    if (number < 1 || number > static_cast<int>(std::size(kProducts))) return nullptr;
    return &kProducts[number - 1];
}

KakinLayer* KakinLayer::create(OverlayOpener& opener) {
    return engine::makeAutoreleased<KakinLayer>(opener);
}

KakinLayer::KakinLayer(OverlayOpener& opener)
    : engine::LayerColor(engine::Color4B(0, 0, 0, 0)), opener_(opener) {}

bool KakinLayer::init() {
    setContentSize(engine::Director::instance().getVisibleSize());
    blockTouchesBelow(this);
    // From here on purchase reports come to this layer's onSuccess.
    AppPlatform::setDelegate(this);
    return true;
}

void KakinLayer::viewMenus() {
    viewPage("タマゴを購入", kFirstEggItem);
}

void KakinLayer::viewMenus2() {
    viewPage("ハネを購入", kFirstFeatherItem);
}

// Removes the panel already shown, so one page can replace the other. firstItem is a button tag,
// and the four tags from it must all belong to products, as the lookup below is not checked: 60
// gives products 1 to 4, 64 gives 5 to 8.
void KakinLayer::viewPage(const char* title, int firstItem) {
    removeChildByTag(kPanelTag);
    engine::Size win = engine::Director::instance().getVisibleSize();
    auto* panel = frameSprite("popupB.png");
    panel->setPosition(win.width / 2, win.height / 2);
    addChild(panel, 1, kPanelTag);
    engine::Size size = panel->getContentSize();

    auto* heading = uiText(title, 14, engine::Color4B::BLACK, {0.5f, 0.5f}, "Helvetica-BOLD");
    heading->setPosition(size.width / 2, size.height - kTitleDy);
    panel->addChild(heading, 1);

    std::vector<engine::MenuItem*> buttons;
    for (int tag = firstItem; tag < firstItem + kPerPage; ++tag) {
        const Product* bought = product(tag - kProductOffset);
        auto* button = spriteButton(bought->picture, [this](engine::Ref* sender) { pushMenuBtn(sender); });
        button->setTag(tag);
        engine::Size face = button->getContentSize();
        auto* price = uiText(bought->price, 12, engine::Color4B::WHITE, {0.5f, 0.5f}, "Helvetica-Bold");
        price->setPosition(face.width / 2 + kPriceDx, face.height / 2);
        button->addChild(price, 50);
        buttons.push_back(button);
    }
    // Stacked from the middle down, shrunk to keep clear of the title and the close button.
    float stacked = kButtonPadding * (kPerPage - 1);
    for (engine::MenuItem* button : buttons) stacked += button->getContentSize().height;
    // With four buttons 60 high, stacked is 30 + 240 = 270. A panel 300 high leaves 300 - 84 =
    // 216, so the scale is 0.8, y starts at 108 and the centres fall at 84, 28, -28 and -84.
    float room = size.height - 2 * kEdgeRoom;
    float scale = stacked > room ? room / stacked : 1.0f;
    float y = stacked * scale / 2;
    for (engine::MenuItem* button : buttons) {
        float height = button->getContentSize().height * scale;
        button->setScale(scale);
        button->setPosition(0, y - height / 2);
        y -= height + kButtonPadding * scale;
    }
    auto* menu = engine::Menu::createWithArray(buttons);
    // The menu sits in the middle of the panel, which is the zero that the button heights above
    // are measured from.
    menu->setPosition(size.width / 2, size.height / 2);
    panel->addChild(menu, 31, kProductMenuTag);

    auto* close = spriteButton("button_close2.png", [this](engine::Ref* sender) {
        GameSound::playEffect(GameSound::kClose);
        pressButton(dynamic_cast<engine::MenuItem*>(sender), [this] { removeFromParentAndCleanup(true); });
    });
    close->setTag(kCloseItemTag);
    auto* closeMenu = engine::Menu::create(close);
    closeMenu->setPosition(size.width / 2, kCloseY);
    panel->addChild(closeMenu, 1, kCloseMenuTag);
}

void KakinLayer::pushMenuBtn(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    GameSound::playEffect(GameSound::kButton);
    // Tag 66 asks for product 7.
    AppPlatform::buyPoint(button->getTag() - kProductOffset);
}

void KakinLayer::onSuccess(int number) {
    const Product* bought = product(number);
    // An unknown number credits nothing and shows the purchase error in place of any earlier one.
    // Otherwise the pack is added to the balance as it is at the time of the report, and the
    // totals are passed on: product 7 adds 5000 feathers and 0 eggs.
    if (!bought) {
        removeChildByTag(kErrorTag);
        auto* error = MyErrorLayer::create();
        addChild(error, kErrorTag, kErrorTag);
        error->viewPopup(MyErrorLayer::kPurchaseError, false);
        return;
    }
    // Stored and flushed here, whether or not a counter is on screen to roll.
    opener_.pointChange(settings::silverCoin.get() + bought->feathers,
                        settings::goldCoin.get() + bought->eggs, true, kCreditRoll);
}
