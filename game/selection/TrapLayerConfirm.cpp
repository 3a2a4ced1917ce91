// The decide button and the confirmation that writes the new placement and re-arms the stage.
#include "engine/gfx/Label.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Menu.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/selection/SelectionRules.h"
#include "game/selection/TrapLayer.h"
#include "game/stage/GameLayer.h"
#include "game/ui/ButtonPress.h"
#include "game/ui/FrameSprite.h"
#include "game/ui/GameSound.h"
#include "game/ui/UiText.h"

namespace {

constexpr int kTextZ = 3;
constexpr int kMenuZ = 4;
constexpr float kWarnBelow = 250;
const engine::Color3B kGrey(128, 128, 128);

// Gives null when the background, the menu or the button is absent; setDicideBtn() then does
// nothing and isDecideEnabled() reports false.
engine::MenuItem* decideItem(engine::Node* background) {
    auto* menu = background ? background->getChildByTag(TrapLayer::kDecideMenuTag) : nullptr;
    return menu ? menu->getChildByTag<engine::MenuItem>(TrapLayer::kDecideItem) : nullptr;
}

}  // namespace

void TrapLayer::setDicideBtn(bool enabled) {
    engine::MenuItem* decide = decideItem(background());
    if (!decide) return;
    // Read before the change, because the lesson below reacts to the step from disabled to
    // enabled, not to repeated calls with true.
    const bool was = decide->isEnabled();
    decide->setEnabled(enabled);
    decide->setColor(enabled ? engine::Color3B::WHITE : kGrey);
    if (enabled && !was && hateLessonActive()) {
        stage_.arrowView(113);
        // Stored at once, so open() stops showing page 48 and pushConfirmBtn() can go on to page
        // 49.
        settings::viewHateTutorial2.store(true);
    }
}

bool TrapLayer::isDecideEnabled() const {
    engine::MenuItem* decide = decideItem(background());
    return decide && decide->isEnabled();
}

void TrapLayer::updateDecideAfterFood() {
    setDicideBtn(selection::decideAfterFood(chosenFood_, currentFood_, chosenTrap_, currentTrap_));
}

void TrapLayer::updateDecideAfterTrap() {
    setDicideBtn(selection::decideAfterTrap(chosenTrap_, currentTrap_, chosenFood_, currentFood_));
}

void TrapLayer::pushReturnBtn(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::MenuItem*>(sender);
    // Checks the picks again, apart from the button's state: food 4 chosen over 4 with no trap
    // chosen changes nothing, so no popup opens.
    if (!item || !selection::anythingChosen(chosenFood_, currentFood_, chosenTrap_, currentTrap_)) return;
    GameSound::playEffect(GameSound::kButton);
    pressButton(item, [this, item] {
        // The menu is enabled again so that the decide button still answers if the player says no.
        if (auto* menu = dynamic_cast<engine::Menu*>(item->getParent())) menu->setEnabled(true);
        engine::Node* panel = openPopup("popupA.png");
        engine::Size size = panel->getContentSize();
        auto* title = uiText("仕掛けを確定しますか？", 14);
        title->setPosition(size.width / 2, size.height / 2 + 24);
        panel->addChild(title, kTextZ);
        auto* note = uiText("※一度使用したエサは在庫に戻せません※", 12, engine::Color4B(255, 0, 0, 255));
        note->setPosition(size.width / 2, size.height / 2);
        panel->addChild(note, kTextZ);
        auto answer = [this](engine::Ref* s) { pushConfirmBtn(s); };
        auto* yes = spriteButton("button_yes.png", answer);
        // pushConfirmBtn() serves both buttons and tells them apart by this tag; whatever is not
        // kConfirmYes counts as no.
        yes->setTag(kConfirmYes);
        auto* no = spriteButton("button_no.png", answer);
        no->setTag(kConfirmNo);
        auto* menu = engine::Menu::create(yes, no);
        menu->setDefaultItem(yes);
        menu->alignItemsHorizontallyWithPadding(10);
        menu->setPosition(size.width / 2, 40);
        panel->addChild(menu, kMenuZ, kPopupMenuTag);
    });
}

void TrapLayer::pushConfirmBtn(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::MenuItem*>(sender);
    if (!item) return;
    const bool yes = item->getTag() == kConfirmYes;
    GameSound::playEffect(yes ? GameSound::kConfirm : GameSound::kClose);
    // Looked up before the press runs, while the button is still inside its popup; the callback
    // then needs the popup and not the button.
    engine::Node* modal = popupOf(item);
    pressButton(item, [this, modal, yes] {
        closePopup(modal);
        if (!yes) return;
        // 0 means nothing was picked on that side, so its placement stays untouched.
        if (chosenTrap_ != 0) confirmTrap(chosenTrap_);
        if (chosenFood_ != 0) confirmFood(chosenFood_);
        if (settings::step_no.get() == 1) stage_.showTutorialPage(13);
        // Follows the lesson begun in setDicideBtn(): page 49 appears on the first confirmation
        // after viewHateTutorial2 is stored, and viewHateTutorial3 keeps it from appearing again.
        if (area_ == 1 && stage_no_ == 3 && settings::viewHateTutorial2.get() &&
            !settings::viewHateTutorial3.get()) {
            stage_.showTutorialPage(49);
            settings::viewHateTutorial3.store(true);
        }
        stage_.refreshMenuBtn();
        // Comes last because it can destroy this layer; no member may be used after it.
        removeFromParentAndCleanup(true);
    });
}

void TrapLayer::confirmTrap(int trap) {
    stage_.setTrapNo(trap);
    // Kind 1 stands for traps and 2 for food in these calls. Mind the argument order:
    // updateStageData() takes the number before the kind, updateItemData() the kind before the
    // number.
    Util::updateStageData(area_, stage_no_, trap, 1);
    Util::updateTrapData(area_, stage_no_, 1);
    Util::updateItemData(area_, stage_no_, 1, trap);
    // The stage must know the new trap number, set above, before it builds the trap again.
    stage_.initTrapSet();
    // Traps 13 and 14 pass true here, and other traps pass false, which also undoes the change
    // when one of those two is replaced.
    stage_.foodPosChange(trap == 13 || trap == 14);
    stage_.birdWarnaway(kWarnBelow);
    // A trap sprung by the last catch is replaced: the stage plays again.
    stage_.trapRearmed();
}

// Mirrors confirmTrap() with kind 2, but deletes the stage's old food data before the new unit is
// written.
void TrapLayer::confirmFood(int food) {
    stage_.setFoodNo(food);
    Util::updateStageData(area_, stage_no_, food, 2);
    Util::deleteFoodData(area_, stage_no_, 2);
    Util::updateItemData(area_, stage_no_, 2, food);
    // The eaten state of the previous food is dropped before the new food is set up.
    stage_.forgetEatenFood();
    stage_.initFoodSet();
    stage_.birdWarnaway(kWarnBelow);
    stage_.initGlobalVariable();
}
