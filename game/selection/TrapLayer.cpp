// The screen's frame: layout, opening on a stage, the swipe, the tabs and the pages.
#include "game/selection/TrapLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Director.h"
#include "engine/gfx/Label.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Menu.h"
#include "game/data/ItemUnits.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/selection/SelectionRules.h"
#include "game/stage/GameLayer.h"
#include "game/ui/FrameSprite.h"
#include "game/ui/GameSound.h"
#include "game/ui/PageKeys.h"
#include "game/ui/PageSwipes.h"
#include "game/ui/ReturnButton.h"
#include "game/ui/UiText.h"

namespace {

// Drawing order among the background's children, except kReturnZ, which is for the return button
// on the layer itself.
constexpr int kMiniatureZ = 1;
constexpr int kTabZ = 2;
constexpr int kLabelZ = 3;
constexpr int kArrowZ = 10;
constexpr int kReturnZ = 20;
const engine::Color3B kGrey(128, 128, 128);
const engine::Color4B kRed(255, 0, 0, 255);

// Serves both the page label and the placed-trap count. Two ints of up to 11 characters, the slash
// and the terminator need 24 bytes, so 32 are enough.
std::string pageText(int page, int pages) {
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", page, pages);
    return text;
}

}  // namespace

// Keeps a reference, so the stage must outlive this layer.
TrapLayer::TrapLayer(GameLayer& stage) : engine::LayerColor(engine::Color4B(0, 0, 0, 0)), stage_(stage) {}

TrapLayer* TrapLayer::open(GameLayer& stage) {
    auto* layer = new TrapLayer(stage);
    // Until autorelease() the layer belongs to this function, so a failed init() has to delete it
    // here.
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    layer->area_ = stage.areaNo();
    layer->stage_no_ = stage.stageNo();
    layer->viewMode_ = 1;
    layer->foodView(1);
    layer->useFoodStock(layer->currentFood_, false);

    int trapNo = 0;
    // The owned trap unit placed on this area and stage gives the trap number; 0 means that no
    // such unit was found. Short rows are skipped because fields 3 and 4 are read.
    for (const IntRow& unit : Util::getItemData(1)) {
        if (unit.size() >= 5 && unit[3] == layer->area_ && unit[4] == layer->stage_no_) trapNo = unit[2];
    }
    // The stage has a trap but no owned unit stands there, so the trap counts as borrowed.
    // pushChangeBtn() then refuses the trap tab.
    if (trapNo == 0 && stage.trapNo() != 0) {
        trapNo = stage.trapNo();
        layer->borrowedTrap_ = true;
    }
    // useTrapStock() takes a position in the trap list, not a trap number, hence the conversion.
    layer->useTrapStock(layer->positionOfTrap(trapNo), false);
    // Leaves without confirming, so picks are dropped. The callback captures the stage and not the
    // layer.
    addReturnButton(*layer, kReturnZ, [&stage] {
        stage.delMyLayers();
        stage.refreshMenuBtn();
    });

    layer->removeGuide();
    if (settings::step_no.get() == 1) stage.showTutorialPage(11);
    // The page comes back at each opening in this lesson until viewHateTutorial2 is stored, which
    // setDicideBtn() does when the decide button first becomes enabled.
    bool hateLesson = layer->area_ == 1 && layer->stage_no_ == 3 && settings::viewHateTutorial.get() &&
                      !settings::viewHateTutorial2.get();
    if (hateLesson) stage.showTutorialPage(48);
    return layer;
}

bool TrapLayer::init() {
    if (!engine::LayerColor::init()) return false;
    setContentSize(engine::Director::instance().getVisibleSize());
    // The order matters: the page counts need the loaded lists, and buildLayout() prints
    // foodPages_ and limit_.
    foods_ = Util::getAllFoodAbout();
    traps_ = Util::getAllTrapAbout();
    limit_ = selection::placementLimit(Util::getLevelData(settings::level_no.get()));
    foodPages_ = selection::pageCount(static_cast<int>(foods_.size()));
    trapPages_ = selection::trapPageCount(static_cast<int>(traps_.size()), settings::clearArea_no.get());
    buildLayout();
    registerTouches();
    return true;
}

void TrapLayer::buildLayout() {
    engine::Size win = engine::Director::instance().getVisibleSize();
    auto* bg = frameSprite("bg_menu.png");
    bg->setPosition(win.width / 2, win.height / 2);
    addChild(bg, 0, kBackgroundTag);
    engine::Size size = bg->getContentSize();
    // The design height is the tall screen's: the miniature needs no lift.
    bool tall = std::fabs(win.height - 568) < 0.5f;
    auto* mini = frameSprite("popupD.png");
    // The lift keeps the miniature at nearly the same height: 284 + 110 = 394 on a 568 screen, 240
    // + 110 + 40 = 390 on a 480 one.
    mini->setPosition(win.width / 2, win.height / 2 + 110 + (tall ? 0 : 40));
    bg->addChild(mini, kMiniatureZ, kMiniatureTag);

    auto* foodTab = spriteButton("button_itemchange1.png", [this](engine::Ref* s) { pushChangeBtn(s); });
    foodTab->setTag(kFoodTab);
    auto* trapTab = spriteButton("button_itemchange2.png", [this](engine::Ref* s) { pushChangeBtn(s); });
    trapTab->setTag(kTrapTab);
    auto* tabs = engine::Menu::create(foodTab, trapTab);
    tabs->alignItemsHorizontallyWithPadding(10);
    tabs->setPosition(mini->getPositionX(), mini->getPositionY() - mini->getContentSize().height / 2 + 6);
    bg->addChild(tabs, kTabZ, kTabMenuTag);
    // The screen opens on the food list, so its tab starts disabled and the trap tab grey;
    // pushChangeBtn() swaps the two.
    foodTab->setEnabled(false);
    trapTab->setColor(kGrey);

    auto* decide = spriteButton("button_decide.png", [this](engine::Ref* s) { pushReturnBtn(s); });
    decide->setTag(kDecideItem);
    decide->setPosition(win.width / 2, win.height / 2 - 145);
    auto* decideMenu = engine::Menu::create(decide);
    decideMenu->setPosition(0, 0);
    bg->addChild(decideMenu, kTabZ, kDecideMenuTag);
    // Has to follow addChild(), since setDicideBtn() finds the button by tag through the
    // background.
    setDicideBtn(false);

    showPageLabel(1, foodPages_);
    auto* tapestry = frameSprite("sikake_tapestry.png");
    // Anchored at its top centre, so the position is the point it hangs from.
    tapestry->setAnchorPoint({0.5f, 1});
    tapestry->setPosition(size.width / 2 + 130, size.height - 60);
    bg->addChild(tapestry, kLabelZ, kTapestryTag);
    showPlacedTraps();
}

// Shows placed trap units against the limit, such as "2/5". It removes the old label first, so it
// can be called again whenever the placement changes, and does nothing without the tapestry.
void TrapLayer::showPlacedTraps() {
    auto* tapestry = background()->getChildByTag(kTapestryTag);
    if (!tapestry) return;
    tapestry->removeChildByTag(kPlacedLabelTag);
    auto* label = uiText(pageText(item_units::placedUnits(Util::getItemData(1)), limit_), 24, kRed);
    label->setPosition(tapestry->getContentSize().width / 2, tapestry->getContentSize().height / 2);
    tapestry->addChild(label, 1, kPlacedLabelTag);
}

void TrapLayer::registerTouches() {
    // viewMode_ is read at the moment of the turn, so one handler serves both lists: 1 turns the
    // food pages, other values the trap pages.
    const auto turn = [this](bool next) { viewMode_ == 1 ? pageChange(next) : pageChange2(next); };
    turnPagesWithSwipes(*this, turn, {SwipeRule::Axis::Horizontal, true, {}});
    // The last callback tells the key handler that a popup or an error is open on this screen.
    turnPagesWithKeys(*this, turn, [this] { return getChildByTag(kPopupTag) || getChildByTag(kErrorTag); });
}

void TrapLayer::removeGuide() {
    stage_.removeChildByTag(kGuideTag);
    removeChildByTag(kGuideTag);
}

engine::Node* TrapLayer::background() const {
    return getChildByTag(kBackgroundTag);
}

// Needs the background, so it must not be called before buildLayout() has added it.
engine::Node* TrapLayer::miniature() const {
    return background()->getChildByTag(kMiniatureTag);
}

void TrapLayer::showPageLabel(int page, int pages) {
    auto* bg = background();
    bg->removeChildByTag(kPageLabelTag);
    // Under the next-page arrow: the decide button covers the middle below the grid.
    auto* label = uiText(pageText(page, pages), 16);
    label->setPosition(294, 205);
    bg->addChild(label, kLabelZ, kPageLabelTag);
}

void TrapLayer::addArrows(int page, int pages, float scale, engine::Vec2 prev, engine::Vec2 next,
                          std::function<void(engine::Ref*)> turn) {
    // One picture serves both directions, turned by 180 degrees for the previous page. The item
    // tag is what aboutPageSelect() and aboutPageSelect2() read to tell them apart.
    auto add = [&](int item, int menuTag, float rotation, engine::Vec2 at) {
        auto* arrow = spriteButton("arrow.png", turn);
        arrow->setTag(item);
        arrow->setScale(scale);
        arrow->setRotation(rotation);
        arrow->setPosition(at);
        auto* menu = engine::Menu::create(arrow);
        menu->setPosition(0, 0);
        background()->addChild(menu, kArrowZ, menuTag);
    };
    // The first page gets no previous arrow and the last no next arrow; a single page gets
    // neither.
    if (page > 1) add(kPrevItem, kPrevMenu, 180, prev);
    if (page < pages) add(kNextItem, kNextMenu, 0, next);
}

void TrapLayer::pageChange(bool next) {
    // Clamping makes a turn past either end yield the same page: on page 3 of 3, next gives 3
    // again, and the method returns without redrawing or playing the sound.
    int page = std::clamp(foodPage_ + (next ? 1 : -1), 1, foodPages_);
    if (page == foodPage_) return;
    delFoodView();
    foodView(page);
    GameSound::playEffect("pageturn1.mp3");
}

// The trap list's counterpart of pageChange(), with its own page number, so the two lists keep
// their places independently.
void TrapLayer::pageChange2(bool next) {
    int page = std::clamp(trapPage_ + (next ? 1 : -1), 1, trapPages_);
    if (page == trapPage_) return;
    delTrapView();
    trapView(page);
    GameSound::playEffect("pageturn1.mp3");
}

void TrapLayer::aboutPageSelect(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    // A sender that is missing or is not the previous arrow turns forward.
    pageChange(!node || node->getTag() != kPrevItem);
}

void TrapLayer::aboutPageSelect2(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    pageChange2(!node || node->getTag() != kPrevItem);
}

void TrapLayer::pushChangeBtn(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::MenuItem*>(sender);
    if (!item) return;
    GameSound::playEffect(GameSound::kButton);
    // A borrowed trap has to be used before another can be chosen, so the tabs and the food list
    // stay as they are and a notice says that food can still be changed.
    if (item->getTag() == kTrapTab && borrowedTrap_) {
        showNotice("借りている罠を設置中です", "※使用するまで他の罠は選択できません※",
                   "※エサのみ設置変更が可能です※");
        return;
    }
    // In the first tutorial step the old pointer is removed before the stage shows the next one.
    if (settings::step_no.get() == 1) {
        removeGuide();
        stage_.arrowView(12);
    }
    auto* tabs = background()->getChildByTag(kTabMenuTag);
    auto* foodTab = tabs->getChildByTag<engine::MenuItem>(kFoodTab);
    auto* trapTab = tabs->getChildByTag<engine::MenuItem>(kTrapTab);
    bool food = item->getTag() == kFoodTab;
    // The tab of the open list is disabled, so it cannot be pressed again and its list is not
    // built twice.
    foodTab->setEnabled(!food);
    trapTab->setEnabled(food);
    foodTab->setColor(food ? engine::Color3B::WHITE : kGrey);
    trapTab->setColor(food ? kGrey : engine::Color3B::WHITE);
    // The old list is removed before the other is built, and the stored page number reopens that
    // list where the player left it.
    if (food) {
        delTrapView();
        foodView(foodPage_);
    } else {
        delFoodView();
        trapView(trapPage_);
    }
}
