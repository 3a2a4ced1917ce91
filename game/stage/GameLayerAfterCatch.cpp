// After a catch result: back to the map (with the advert when it is due) or stay and re-arm the
// same trap and food, or pick others on the selection screen.
#include <cstdio>

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/LayerColor.h"
#include "engine/gfx/Label.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Menu.h"
#include "game/data/ItemUnits.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/host/AppPlatform.h"
#include "game/host/HostCommands.h"
#include "game/stage/Birds.h"
#include "game/stage/GameLayer.h"
#include "game/stage/TrapRig.h"
#include "game/ui/ButtonPress.h"
#include "game/ui/FrameSprite.h"
#include "game/ui/GameSound.h"
#include "game/ui/ModalLayer.h"
#include "game/ui/MyErrorLayer.h"
#include "game/ui/SceneSeams.h"
#include "game/ui/UiText.h"

namespace {

constexpr int kMapAnswer = 1;
// The handlers read these tags from the pressed item. kSameItemTag and kConfirmYesTag must stay
// different, because pushSameTrapBtn tells its two callers apart by that tag alone.
constexpr int kSameItemTag = 1;
constexpr int kConfirmYesTag = 2;
constexpr int kConfirmNoTag = 3;
constexpr int kCloseItemTag = 3501;
constexpr int kShortOfFeathers = 2;
constexpr int kWarnBelow = 250;

// Pads the number to two digits: food 3 gives food03.png, food 12 gives food12.png.
std::string foodPicture(int food) {
    char name[32];
    std::snprintf(name, sizeof name, "food%02d.png", food);
    return name;
}

// Finds the row whose first column is the food number. Rows with fewer than three columns are
// skipped, so a non-empty result can be read at [1] (the name) and [2] (the price) without a
// further check. An empty row means no match, and callers must test for it.
TextRow foodRow(int food) {
    for (const TextRow& row : Util::getAllFoodAbout())
        if (row.size() >= 3 && Util::toInt(row[0]) == food) return row;
    return {};
}

// Returns the menu around the button, not the button itself, so the caller places, colours and
// disables the menu. The tag sits on the item inside, which is what the handlers receive as
// sender.
engine::Menu* selectButton(const char* icon, const char* text, engine::MenuItem::Callback action, int tag) {
    auto* item = spriteButton("button_select.png", std::move(action));
    item->setTag(tag);
    engine::Size size = item->getContentSize();
    auto* picture = frameSprite(icon);
    picture->setPosition(24, size.height / 2);
    item->addChild(picture, 1);
    auto* label = uiText(text, 11);
    label->setPosition(size.width / 2 + 14, size.height / 2);
    item->addChild(label, 1);
    return engine::Menu::create(item);
}

}  // namespace

// Answers the choice on the result panel: tag 1 leaves for the map, every other tag stays on the
// stage. The menu is disabled at once so that a second tap cannot queue a second step during the
// 0.5 s wait.
void GameLayer::pushIsContinueBtn(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::MenuItem*>(sender);
    if (!item) return;
    GameSound::playEffect(GameSound::kConfirm);
    if (auto* menu = dynamic_cast<engine::Menu*>(item->getParent())) menu->setEnabled(false);
    int answer = item->getTag();
    resultLater(0.5f, [this, answer] {
        if (answer != kMapAnswer) {
            // Once the food is used up foodNo_ is 0. The food remembered from the set-up takes its
            // place, since openTrapChoice greys the same-setting button while foodNo_ is 0.
            if (foodNo_ == 0) foodNo_ = lastFoodNo_;
            popTrapSelect();
            return;
        }
        // With the advert due, this step ends without a scene change. The black cover stays over
        // the halted birds, and dissmissInterstitial makes the move to the map, so the delegate
        // has to be set before the command is sent.
        if (settings::cACtion(1, 3).get()) {
            auto* cover = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255));
            addChild(cover, kAdCoverTag, kAdCoverTag);
            pauseBirds(false);
            AppPlatform::setInterstitialDelegate(this);
            HostCommands::send("", HostCommands::kShowInterstitial);
            return;
        }
        scene_seams::replace(scene_seams::Screen::Map, engine::TransitionKind::Fade, 1);
    });
}

// Second half of the map answer in pushIsContinueBtn: the host calls it when the advert is gone,
// and it makes the same change to the map that the path without an advert makes directly.
void GameLayer::dissmissInterstitial() {
    resultLater(0.45f,
                [] { scene_seams::replace(scene_seams::Screen::Map, engine::TransitionKind::Fade, 1); });
}

void GameLayer::removeResultBirds() {
    // Walks a copy of the child list, because removeFromParent changes the field's own list during
    // the loop. The value labels share a single tag, so they are removed one at a time until none
    // is found.
    for (engine::Node* child : std::vector<engine::Node*>(field_->getChildren()))
        if (dynamic_cast<Birds*>(child)) child->removeFromParent();
    while (field_->getChildByTag(kResultValueTag)) field_->removeChildByTag(kResultValueTag);
    heldTags_.clear();
    // The used trap's parts and bodies go too; the ground stays.
    trapRig().cleanUp();
}

// Clears the finished catch off the stage, then either re-arms with a lent trap or asks the
// player. doHelpCheck has to run before the pending flag is read, as it decides whether a trap is
// lent.
void GameLayer::popTrapSelect() {
    removeResultBirds();
    // resultLayer_ is a plain pointer and may outlive its node. The weak life token is checked
    // first, and the pointer is dereferenced only while the layer still exists.
    if (!resultLayerLife_.expired()) resultLayer_->removeFromParent();
    resultLayer_ = nullptr;
    doHelpCheck();
    if (isHelpTrapPending()) {
        // A lent trap re-arms the stage without asking.
        initGlobalVariable();
        initStatusSet();
        initBirdSet();
        return;
    }
    openTrapChoice();
}

// Item type 1 is traps and type 2 is food, here and in the calls of rearmSameTrap.
bool GameLayer::trapUnitInStock() const {
    return item_units::inStock(Util::getItemData(1), trapNo_);
}

bool GameLayer::foodUnitInStock() const {
    return item_units::inStock(Util::getItemData(2), foodNo_);
}

// Builds the popup that offers the same setting, another one, or closing. It relies on trapNo_ and
// foodNo_ still holding the last placement, which pushIsContinueBtn has completed if the food was
// eaten.
void GameLayer::openTrapChoice() {
    pauseBirds(false);
    auto* choice = ModalLayer::create();
    addChild(choice, kAfterCatchTag, kAfterCatchTag);
    engine::Size visible = engine::Director::instance().getVisibleSize();
    auto* panel = frameSprite("popupB.png");
    panel->setPosition(visible.width / 2, visible.height / 2);
    choice->addChild(panel, 1, kResultPanelTag);
    engine::Size size = panel->getContentSize();
    auto* title = uiText(Util::getStageName(area_) + std::to_string(stageOrdinal_), 16);
    title->setPosition(size.width / 2, size.height - 40);
    panel->addChild(title, 5);
    auto* question = uiText("前回と仕掛けを変えますか？", 11);
    question->setPosition(size.width / 2, size.height - 70);
    panel->addChild(question, 5);

    // Without a stock unit of the trap, or without a food to lay again, the same setting is grey.
    bool sameUsable = trapNo_ != 0 && foodNo_ != 0 && trapUnitInStock();
    // Missing food stock does not grey the button, because confirmSameTrap offers to buy the food.
    // The usable state is worked out once, when the popup opens, and captured by value.
    auto* same = selectButton(
        "icon_sametrap.png", "同じ仕掛けにする",
        [this, choice, sameUsable](engine::Ref* sender) {
            if (!sameUsable) return;
            // Food 1 skips the confirmation. Its sender carries kSameItemTag, so pushSameTrapBtn
            // neither checks the stock nor charges feathers for it.
            if (foodNo_ == 1) return pushSameTrapBtn(sender);
            confirmSameTrap(choice);
        },
        kSameItemTag);
    same->setPosition(size.width / 2, size.height / 2 + 10);
    if (!sameUsable) {
        same->setColor(engine::Color3B(128, 128, 128));
        same->setEnabled(false);
    }
    panel->addChild(same, 5);
    auto* other = selectButton(
        "icon_changetrap.png", "違う仕掛けにする",
        [this](engine::Ref* sender) {
            // The old placement is dropped before the selection opens. The item is tagged
            // kTrapItemTag, so pushMenuBtn treats it as the trap section, and as a sender outside
            // the menu bar it also takes this popup away.
            trapNo_ = 0;
            foodNo_ = 0;
            initGlobalVariable();
            pushMenuBtn(sender);
        },
        kTrapItemTag);
    other->setPosition(size.width / 2, size.height / 2 - 50);
    panel->addChild(other, 5);

    auto* close = spriteButton("button_close2.png", [this](engine::Ref* sender) {
        auto* item = dynamic_cast<engine::MenuItem*>(sender);
        GameSound::playEffect(GameSound::kClose);
        if (auto* menu = dynamic_cast<engine::Menu*>(item->getParent())) menu->setEnabled(false);
        // Closing stores no trap or food. It sets the music flag and rebuilds the whole stage
        // screen from a new scene.
        settings::isMusicDo.store(true);
        resultLater(0.7f, [] {
            engine::Director::instance().replaceScene(GameLayer::createScene(),
                                                      engine::TransitionKind::FadeTiles, 1);
        });
    });
    close->setTag(kCloseItemTag);
    auto* closeMenu = engine::Menu::create(close);
    closeMenu->setPosition(size.width / 2, 22);
    closeMenu->setVisible(false);
    closeMenu->runAction(engine::Sequence::create(engine::DelayTime::create(0.4f), engine::Show::create()));
    panel->addChild(closeMenu, 5);
}

// Asks before food other than 1 is laid again, showing either that a stock unit will be used or
// the price to pay. The popup below stays in place, so its menus are locked here and unlocked
// again by the no answer.
void GameLayer::confirmSameTrap(engine::Node* choice) {
    // The menus hang two levels down, choice to panel to menu, hence the nested loops.
    for (engine::Node* node : choice->getChildren())
        for (engine::Node* part : node->getChildren())
            if (auto* menu = dynamic_cast<engine::Menu*>(part)) menu->setEnabled(false);
    auto* confirm = ModalLayer::create();
    addChild(confirm, kSameTrapConfirmTag, kSameTrapConfirmTag);
    engine::Size visible = engine::Director::instance().getVisibleSize();
    auto* panel = frameSprite("popupA.png");
    panel->setPosition(visible.width / 2, visible.height / 2);
    confirm->addChild(panel, 1);
    engine::Size size = panel->getContentSize();
    auto* food = frameSprite(foodPicture(foodNo_));
    food->setScale(0.8f);
    food->setPosition(size.width / 2, size.height - 50);
    panel->addChild(food, 5);
    TextRow row = foodRow(foodNo_);
    auto* name = uiText(row.empty() ? "" : row[1], 12);
    name->setPosition(size.width / 2, size.height - 90);
    panel->addChild(name, 5);
    if (foodUnitInStock()) {
        auto* text = uiText("在庫を消費して設置します", 11);
        text->setPosition(size.width / 2, size.height / 2 - 10);
        panel->addChild(text, 5);
    } else {
        // A food without a row shows 0pt, which matches the price of 0 that pushSameTrapBtn
        // charges in that case.
        auto* price = uiText((row.empty() ? "0" : row[2]) + "pt", 12, engine::Color4B(255, 0, 0, 255));
        price->setPosition(size.width / 2, size.height / 2 - 4);
        panel->addChild(price, 5);
        auto* text = uiText("で購入して設置します", 11);
        text->setPosition(size.width / 2, size.height / 2 - 22);
        panel->addChild(text, 5);
    }
    auto answer = [this, choice, confirm](engine::Ref* sender) {
        auto* item = dynamic_cast<engine::MenuItem*>(sender);
        // Yes hands its own sender on, and the tag kConfirmYesTag makes pushSameTrapBtn take the
        // path that may charge.
        if (item->getTag() == kConfirmYesTag) return pushSameTrapBtn(sender);
        GameSound::playEffect(GameSound::kClose);
        if (auto* menu = dynamic_cast<engine::Menu*>(item->getParent())) menu->setEnabled(false);
        resultLater(0.5f, [choice, confirm] {
            confirm->removeFromParent();
            for (engine::Node* node : choice->getChildren())
                for (engine::Node* part : node->getChildren())
                    if (auto* menu = dynamic_cast<engine::Menu*>(part)) menu->setEnabled(true);
        });
    };
    auto* yes = spriteButton("button_yes.png", answer);
    yes->setTag(kConfirmYesTag);
    auto* no = spriteButton("button_no.png", answer);
    no->setTag(kConfirmNoTag);
    auto* menu = engine::Menu::create(yes, no);
    menu->alignItemsHorizontallyWithPadding(10);
    menu->setPosition(size.width / 2, 36);
    panel->addChild(menu, 5);
}

// Reached from the confirmation's yes button, or straight from the choice popup for food 1. Both
// popups go after 0.3 s on either path, even when the purchase then fails.
void GameLayer::pushSameTrapBtn(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::MenuItem*>(sender);
    bool fromConfirm = item && item->getTag() == kConfirmYesTag;
    GameSound::playEffect(GameSound::kConfirm);
    if (item)
        if (auto* menu = dynamic_cast<engine::Menu*>(item->getParent())) menu->setEnabled(false);
    resultLater(0.3f, [this] {
        removeChildByTag(kSameTrapConfirmTag);
        removeChildByTag(kAfterCatchTag);
        refreshMenuBtn();
    });
    // Feathers are charged only for confirmed food that is not in stock. With a price of 30, a
    // player holding 30 is left with 0 and goes on; one holding 29 keeps them, gets the error
    // popup, and the return leaves the trap unarmed.
    if (fromConfirm && !foodUnitInStock()) {
        TextRow row = foodRow(foodNo_);
        int price = row.empty() ? 0 : Util::toInt(row[2]);
        if (!spendFeathers(price, 0.3f)) {
            resultLater(0.3f, [this] {
                auto* error = MyErrorLayer::create();
                addChild(error, kShopZ);
                error->viewPopup(kShortOfFeathers, false);
            });
            return;
        }
    }
    // After a confirmation the re-arm waits 1 s, by which time the popups have been removed at 0.3
    // s.
    if (fromConfirm)
        resultLater(1.0f, [this] { rearmSameTrap(); });
    else
        rearmSameTrap();
}

// Stores the same food and trap for this stage, then sets the screen up again from that. The
// database writes come first, before the init calls that rebuild the stage.
void GameLayer::rearmSameTrap() {
    // Read before the writes below, which work on the same stock. Without a unit, one is
    // registered by regItemData first, so that updateItemData finds a food unit to work on.
    bool stocked = foodUnitInStock();
    Util::updateStageData(area_, stage_, foodNo_, 2);
    Util::deleteFoodData(area_, stage_, 2);
    if (!stocked) Util::regItemData(2, foodNo_);
    Util::updateItemData(area_, stage_, 2, foodNo_);
    Util::updateStageData(area_, stage_, trapNo_, 1);
    Util::updateTrapData(area_, stage_, 1);
    Util::updateItemData(area_, stage_, 1, trapNo_);
    forgetEatenFood();
    initGlobalVariable();
    initStatusSet();
    initBirdSet();
    initTrapSet();
    initFoodSet();
    // Clears both the sprung and the pending-result state, and lets a deferred resume check run.
    // It therefore comes after the birds, trap and food are set up again.
    trapRearmed();
    resultLater(0.5f, [this] { birdWarnaway(kWarnBelow); });
}
