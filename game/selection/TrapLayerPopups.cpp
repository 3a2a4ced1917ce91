// The popups of the selection: purchases, trap information, notices and errors.
#include <cstdio>
#include <string>

#include "common/TextFormat.h"
#include "engine/core/Actions.h"
#include "engine/gfx/Label.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Menu.h"
#include "game/data/Util.h"
#include "game/selection/TrapLayer.h"
#include "game/ui/FrameSprite.h"
#include "game/ui/GameSound.h"
#include "game/ui/ModalLayer.h"
#include "game/ui/MyErrorLayer.h"
#include "game/ui/UiText.h"

namespace {

constexpr int kPictureZ = 2;
constexpr int kTextZ = 3;
constexpr int kMenuZ = 4;
constexpr float kInfoCloseDelay = 0.25f;
const engine::Color4B kRed(255, 0, 0, 255);

// The first two parts of an about text, one a line.
std::string aboutLines(const std::string& about) {
    std::vector<std::string> parts = Util::split(about, '/');
    if (parts.empty()) return "";
    // For "a/b/c" this gives a and b on two lines and drops c.
    return parts.size() == 1 ? parts[0] : parts[0] + "\n" + parts[1];
}

// The anchor decides which point of the text sits at the given place. Texts anchored right and
// left at about the same x read as one sentence, however long each half is.
engine::Label* addText(engine::Node* panel, const std::string& text, float size, engine::Vec2 at,
                       const engine::Color4B& colour = engine::Color4B::BLACK,
                       engine::Vec2 anchor = engine::Vec2(0.5f, 0.5f)) {
    auto* label = uiText(text, size, colour, anchor);
    label->setPosition(at);
    panel->addChild(label, kTextZ);
    return label;
}

}  // namespace

// Returns the panel, to be filled by the caller, not the modal layer around it. The modal is a
// direct child of this layer, which popupOf and closePopup both depend on.
engine::Node* TrapLayer::openPopup(const char* panelName) {
    auto* modal = ModalLayer::create();
    addChild(modal, kPopupZ, kPopupTag);
    auto* panel = frameSprite(panelName);
    panel->setPosition(modal->getContentSize().width / 2, modal->getContentSize().height / 2);
    modal->addChild(panel, 1, kPanelTag);
    return panel;
}

// Accepts null, which popupOf can return, and leaves alone a node that is not a direct child of
// this layer.
void TrapLayer::closePopup(engine::Node* modal) {
    if (modal && modal->getParent() == this) removeChild(modal, true);
}

// Climbs from a button to the popup that holds it, the ancestor directly below this layer. The
// result is null if the node is null or not inside this layer.
engine::Node* TrapLayer::popupOf(engine::Node* node) const {
    while (node && node->getParent() != this) node = node->getParent();
    return node;
}

// The earlier error is removed first, so errors replace each other instead of piling up. They have
// their own tag and order, apart from the popups, and an open popup stays.
void TrapLayer::showError(int code) {
    removeChildByTag(kErrorTag);
    auto* error = MyErrorLayer::create();
    addChild(error, kErrorZ, kErrorTag);
    error->viewPopup(code, false);
}

void TrapLayer::showNotice(const char* title, const char* line1, const char* line2) {
    engine::Node* panel = openPopup("popupA.png");
    engine::Size size = panel->getContentSize();
    addText(panel, title, 14, {size.width / 2, size.height / 2 + 30});
    addText(panel, line1, 12, {size.width / 2, size.height / 2}, kRed);
    addText(panel, line2, 12, {size.width / 2, size.height / 2 - 18}, kRed);
    auto* close = spriteButton("button_close2.png", [this](engine::Ref* sender) {
        GameSound::playEffect(GameSound::kClose);
        closePopup(popupOf(dynamic_cast<engine::Node*>(sender)));
    });
    close->setPosition(size.width / 2, 22);
    auto* menu = engine::Menu::create(close);
    menu->setPosition(0, 0);
    panel->addChild(menu, kMenuZ, kPopupMenuTag);
}

// A food other than 0 selects the food form; otherwise trapPosition, a list position, is used. The
// food must lie within foods_, which pushFoodBtn makes sure of, while a bad trap position simply
// opens nothing. The popup ends in one of two ways: a lone OK, or Yes and No with a price.
void TrapLayer::showPurchase(int food, int trapPosition, bool locked) {
    const bool isFood = food != 0;
    const TextRow* row = isFood ? &foods_[static_cast<size_t>(food - 1)] : trapRow(trapPosition);
    if (!row) return;
    // Food rows: no, name, price, about. Trap rows: no, name, type, rank, level, price, about, ...
    const size_t priceColumn = isFood ? 2 : 5, aboutColumn = isFood ? 3 : 6;
    // Short rows are tolerated: a missing name or text becomes empty and a missing price 0.
    const std::string name = row->size() > 1 ? (*row)[1] : "";
    const std::string about = row->size() > aboutColumn ? (*row)[aboutColumn] : "";
    const int cost = row->size() > priceColumn ? Util::toInt((*row)[priceColumn]) : 0;

    engine::Node* panel = openPopup("popupB.png");
    engine::Size size = panel->getContentSize();
    const float cx = size.width / 2, cy = size.height / 2;
    std::string pictureName;
    float scale = 1.0f;
    const int no = isFood ? food : trapNumber(trapPosition);
    if (isFood) {
        pictureName = common::formatText("food%02d.png", food);
    } else if (no >= 13 && no <= 16) {
        // Trap 13 shows item25.png and trap 16 item28.png; in the next branch 19 shows item34.png.
        // These pictures keep full scale, the trap pictures get 0.4.
        pictureName = common::formatText("item%02d.png", no + 12);
    } else if (no >= 19 && no <= 20) {
        pictureName = common::formatText("item%02d.png", no + 15);
    } else {
        pictureName = common::formatText("trap%02d_1.png", no);
        scale = 0.4f;
    }
    auto* shown = frameSprite(pictureName);
    shown->setScale(scale);
    shown->setPosition(cx, cy + 70);
    panel->addChild(shown, kPictureZ);
    if (locked) {
        auto* lock = frameSprite("lock.png");
        lock->setPosition(cx, cy + 70);
        panel->addChild(lock, kPictureZ + 1);
    }
    addText(panel, name, 14, {cx, cy + 20});
    // Anchored at its top edge, so a text that wraps grows downward, away from the name. The width
    // leaves 20 on each side.
    auto* text = addText(panel, aboutLines(about), 12, {cx, cy - 10}, engine::Color4B::BLACK, {0.5f, 1});
    text->setDimensions(size.width - 40, 0);

    // Starts empty; the branches below decide whether it gets OK or the two answers.
    auto* menu = engine::Menu::create();
    menu->setPosition(cx, cy - 100);
    panel->addChild(menu, kMenuZ, kPopupMenuTag);
    auto addOk = [&] {
        auto* ok = spriteButton("button_ok.png", [this](engine::Ref* sender) {
            auto* item = dynamic_cast<engine::MenuItem*>(sender);
            GameSound::playEffect(GameSound::kButton);
            engine::Node* modal = popupOf(item);
            // The menu is switched off for the short wait before closing, so a second tap can't
            // start another close of the same popup.
            if (auto* parent = dynamic_cast<engine::Menu*>(item->getParent())) parent->setEnabled(false);
            item->runAction(
                engine::Sequence::create(engine::DelayTime::create(kInfoCloseDelay),
                                         engine::CallFunc::create([this, modal] { closePopup(modal); })));
        });
        menu->addChild(ok);
        menu->setDefaultItem(ok);
    };
    // Tested before the lock, so a type 4 trap gets this text whatever the player's level, and is
    // never offered for a price.
    if (!isFood && trapType(trapPosition) == 4) {
        addText(panel, "ガチャ限定の罠です", 12, {cx, cy - 74}, kRed);
        return addOk();
    }
    // The level ends at cx and the rest of the sentence starts there, so they meet for any number
    // of digits. No purchase is offered.
    if (locked) {
        addText(panel, common::formatText("レベル%d", trapLevel(trapPosition)), 12, {cx, cy - 74}, kRed,
                {1, 0.5f});
        addText(panel, "で解禁されます", 12, {cx, cy - 74}, engine::Color4B::BLACK, {0, 0.5f});
        return addOk();
    }
    // The feather and the price move left as the price grows, so the sentence keeps its place.
    const std::string priceText = std::to_string(cost);
    // Each digit after the first shifts both by 6: for 1200 the shift is 18, so the price ends at
    // cx - 30 and the feather is anchored at cx - 58.
    const float shift = 6.0f * static_cast<float>(priceText.size() - 1);
    auto* feather = frameSprite("fether.png");
    feather->setAnchorPoint({1, 0});
    feather->setRotation(-90);
    feather->setFlippedX(true);
    feather->setScale(0.32f);
    feather->setPosition(cx - 40 - shift, cy - 82);
    panel->addChild(feather, kPictureZ);
    addText(panel, priceText, 12, {cx - 12 - shift, cy - 74}, kRed, {1, 0.5f});
    addText(panel, "で購入しますか？", 12, {cx - 10, cy - 74}, engine::Color4B::BLACK, {0, 0.5f});
    auto answer = [this, isFood](engine::Ref* sender) {
        isFood ? pushBuyBtn(sender) : pushTrapBuyBtn(sender);
    };
    auto* yes = spriteButton("button_yes.png", answer);
    // The tag carries what is being bought, in the same form as the list buttons; pushBuyBtn and
    // pushTrapBuyBtn subtract the offset again. The No button has kNoItem instead, which
    // answerPurchase checks for.
    yes->setTag(kEntryItemOffset + (isFood ? food : trapPosition));
    auto* noButton = spriteButton("button_no.png", answer);
    noButton->setTag(kNoItem);
    menu->addChild(yes);
    menu->addChild(noButton);
    menu->alignItemsHorizontallyWithPadding(10);
}
