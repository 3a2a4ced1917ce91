// Picking a food or a trap on the list: tutorial gates, refusals, selection and purchases.
#include <algorithm>

#include "engine/core/Actions.h"
#include "engine/ui/Menu.h"
#include "game/data/ItemUnits.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/selection/SelectionRules.h"
#include "game/selection/TrapLayer.h"
#include "game/stage/GameLayer.h"
#include "game/ui/ButtonPress.h"
#include "game/ui/GameSound.h"

namespace {

constexpr float kLimitErrorDelay = 0.1f;
constexpr int kErrorNoFeathers = 2;
constexpr int kErrorLimit = 4;
constexpr int kErrorTutorialFood = 7;
constexpr int kErrorTutorialTrap = 8;
constexpr int kErrorBlocked = 10;
constexpr int kErrorHateLessonFood = 11;

int senderTag(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    return node ? node->getTag() : 0;
}

// Food rows: no, name, price, about. Trap rows: no, name, type, rank, level, price, about, ...
int price(const TextRow& row, size_t column) {
    return row.size() > column ? Util::toInt(row[column]) : 0;
}

}  // namespace

// Holds in stage 3 of area 1 between two flags, once the first is set and until the second is;
// meanwhile pushFoodBtn accepts food 3 alone.
bool TrapLayer::hateLessonActive() const {
    return area_ == 1 && stage_no_ == 3 && settings::viewHateTutorial.get() &&
           !settings::viewHateTutorial2.get();
}

void TrapLayer::showErrorLater(int code) {
    scheduleOnce([this, code](float) { showError(code); }, kLimitErrorDelay, "limitError");
}

// The order of the tests matters: a refusal by a tutorial gate returns before removeGuide, so the
// guide stays up. After that come the limit, the stock and last the offer to buy.
void TrapLayer::pushFoodBtn(engine::Ref* sender) {
    const int food = senderTag(sender) - kEntryItemOffset;
    GameSound::playEffect(GameSound::kButton);
    if (settings::step_no.get() == 1 && food != 1) return showError(kErrorTutorialFood);
    if (hateLessonActive() && food != 3) return showError(kErrorHateLessonFood);
    removeGuide();
    const IntRows units = Util::getItemData(2);
    // At the limit a food is refused only if the stage has no current one. With a limit of 3,
    // three units placed and food 2 current, the player can still change to another.
    if (item_units::placedUnits(units) >= limit_ && currentFood_ == 0) return showErrorLater(kErrorLimit);
    // The current food passes even when its stock is used up, since tapping it again needs no
    // further unit.
    if (item_units::inStock(units, food) || food == currentFood_) {
        useFoodStock(food, true);
        updateDecideAfterFood();
        return;
    }
    // showPurchase indexes foods_ without a check of its own, so the range is settled here.
    if (food < 1 || food > static_cast<int>(foods_.size())) return;
    showPurchase(food, 0, false);
}

// The tag yields a list position; the trap number is looked up from it, and stock, blocks and the
// current trap are tested by that number.
void TrapLayer::pushTrapBtn(engine::Ref* sender) {
    const int position = senderTag(sender) - kEntryItemOffset;
    GameSound::playEffect(GameSound::kButton);
    if (settings::step_no.get() == 1) {
        if (position != 1) return showError(kErrorTutorialTrap);
        removeGuide();
        stage_.arrowView(113);
    }
    const int no = trapNumber(position);
    if (no == 0) return;
    if (std::find(blocked_.begin(), blocked_.end(), no) != blocked_.end()) return showError(kErrorBlocked);
    const IntRows units = Util::getItemData(1);
    const bool stock = item_units::inStock(units, no);
    const bool locked = settings::level_no.get() < trapLevel(position);
    // Below the limit, or with a trap to replace, an unlocked trap in stock is selected at once.
    // At the limit without a current trap, an unlocked one is refused, while a locked one goes on
    // to the popup that names its level.
    if (item_units::placedUnits(units) < limit_ || currentTrap_ != 0) {
        if (!locked && stock) return selectTrap(position);
    } else if (!locked) {
        return showErrorLater(kErrorLimit);
    }
    if (no == currentTrap_) return selectTrap(position);
    showPurchase(0, position, locked);
}

void TrapLayer::selectTrap(int position) {
    useTrapStock(position, true);
    updateDecideAfterTrap();
}

// Without select only the miniature changes. chosenFood_ is set before the redraw, because
// foodView counts and tints by it, and the redraw is skipped while the trap list is up.
void TrapLayer::useFoodStock(int food, bool select) {
    showFoodOnMiniature(food);
    if (!select) return;
    chosenFood_ = food;
    if (viewMode_ != 1) return;
    delFoodView();
    foodView(foodPage_);
}

void TrapLayer::useTrapStock(int position, bool select) {
    if (trapNumber(position) == 0) return;
    const int type = trapType(position);
    // These two types bring up a notice that using the trap consumes it and that changing to
    // another returns it to stock. The selection goes ahead without waiting for it to be closed.
    if (type == 4 || type == 7) {
        showNotice("繰り返し使えない罠です", "※使用すると在庫が消費されます※",
                   "※他の罠に変更すると在庫に戻ります※");
    }
    virtualTrapSet(position);
    if (!select) return;
    chosenTrap_ = trapNumber(position);
    if (viewMode_ != 2) return;
    delTrapView();
    trapView(trapPage_);
}

void TrapLayer::pushBuyBtn(engine::Ref* sender) {
    answerPurchase(sender, [this](int tag) {
        const int food = tag - kEntryItemOffset;
        if (food < 1 || food > static_cast<int>(foods_.size())) return;
        // The charge comes first: if it fails, the error is shown and neither stock, miniature nor
        // choice changes.
        if (!charge(price(foods_[static_cast<size_t>(food - 1)], 2))) return;
        showFoodOnMiniature(food);
        // Registered before the list is rebuilt, so that foodView counts the new unit.
        Util::regItemData(2, food);
        chosenFood_ = food;
        if (viewMode_ == 1) {
            delFoodView();
            foodView(foodPage_);
        }
        if (settings::step_no.get() == 1) stage_.showTutorialPage(12);
        updateDecideAfterFood();
    });
}

void TrapLayer::pushTrapBuyBtn(engine::Ref* sender) {
    answerPurchase(sender, [this](int tag) {
        const int position = tag - kEntryItemOffset;
        const TextRow* row = trapRow(position);
        if (!row || !charge(price(*row, 5))) return;
        virtualTrapSet(position);
        // The tag holds a position, but the stock is kept by trap number, so the number is what
        // gets registered.
        Util::regItemData(1, trapNumber(position));
        chosenTrap_ = trapNumber(position);
        if (viewMode_ == 2) {
            delTrapView();
            trapView(trapPage_);
        }
        updateDecideAfterTrap();
    });
}

// Serves both Yes and No: any tag other than kNoItem counts as Yes. The tag and the popup are
// looked up before the press starts, and the popup is closed before buy runs, so an error from the
// charge doesn't open beneath it.
void TrapLayer::answerPurchase(engine::Ref* sender, std::function<void(int tag)> buy) {
    auto* item = dynamic_cast<engine::MenuItem*>(sender);
    if (!item) return;
    const int tag = item->getTag();
    const bool yes = tag != kNoItem;
    GameSound::playEffect(yes ? GameSound::kConfirm : GameSound::kClose);
    engine::Node* modal = popupOf(item);
    pressButton(item, [this, modal, yes, tag, buy] {
        closePopup(modal);
        if (yes) buy(tag);
    });
}

// The balance is read when the charge is made, so a credit that landed since the tap is kept.
bool TrapLayer::charge(int cost) {
    const int feathers = settings::silverCoin.get(), eggs = settings::goldCoin.get();
    if (feathers < cost) {
        showError(kErrorNoFeathers);
        return false;
    }
    // pointChange takes new totals, not differences: 500 feathers and a cost of 120 pass 380, with
    // the eggs as they were.
    if (cost > 0) stage_.pointChange(feathers - cost, eggs, true, 0.5f);
    return true;
}
