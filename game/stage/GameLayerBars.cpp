// The head bar (balances, level gauge, stage title, item buttons), the menu bar and its badges.
#include <cstdio>
#include <string>

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/gfx/Label.h"
#include "engine/gfx/Sprite.h"
#include "engine/svc/Log.h"
#include "engine/ui/Menu.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/map/Progression.h"
#include "game/stage/GameLayer.h"
#include "game/stage/ItemPopup.h"
#include "game/stage/StageSeams.h"
#include "game/ui/ButtonPress.h"
#include "game/ui/FrameSprite.h"
#include "game/ui/GameSound.h"
#include "game/ui/MenuBadges.h"
#include "game/ui/ReturnButton.h"
#include "game/ui/SceneSeams.h"

namespace {

constexpr int kHeadZ = 1200;
constexpr int kHeadTextZ = 1202;
constexpr int kHeadButtonZ = 1;
constexpr int kReturnZ = 1000;
// Longer than kAfterCatchCloseDelay, so a popup that sent the press is gone before the section
// opens.
constexpr float kSectionDelay = 0.45f;
constexpr float kAfterCatchCloseDelay = 0.3f;
constexpr int kMenuButtons = 5;

// Pictures are numbered from 1, so kMapItemTag with look 2 gives "button_main1_2.png". Look 1 is
// the normal button; look 2 serves for the pressed state and the highlight.
std::string sectionPicture(int item, int look) {
    char name[40];
    std::snprintf(name, sizeof name, "button_main%d_%d.png", item - GameLayer::kMapItemTag + 1, look);
    return name;
}

}  // namespace

Progression::Level GameLayer::headStanding() {
    Progression::Level level = Progression::at(settings::level_no.get(), Util::retSuccessSum(0));
    // At the highest level the gauge is shown full, whatever successes have been counted.
    if (level.level >= Progression::kMaxLevel) level.within = level.need;
    return level;
}

// Builds the head bar. Until it has run there is no counters_, which is why the balance methods
// below check for it.
void GameLayer::setHeadObj() {
    float h = engine::Director::instance().getVisibleSize().height;
    Progression::Level level = headStanding();
    counters_ = std::make_unique<CounterBar>(*this, level.level, level.within, level.need,
                                             [this](bool feathersPage) { openShop(feathersPage); });

    auto* title = frameSprite("title_stage.png");
    title->setPosition(40, h - 60);
    addChild(title, kHeadZ, kTitleTag);
    auto* text = engine::Label::createWithSystemFont(
        Util::getStageName(area_) + std::to_string(stageOrdinal_), "Helvetica", 15);
    text->setTextColor(engine::Color4B::BLACK);
    text->setPosition(40 + 4, h - 60);
    addChild(text, kHeadTextZ, kTitleTextTag);

    addHeadButton("icon_time.png", 297, kClockMenuTag, kClockItemTag, &GameLayer::popTimeTravel);
    addHeadButton("icon_mission.png", 252, kMissionMenuTag, kMissionItemTag, &GameLayer::pushMissionBtn);
    // The pelet button is left out until clearArea_no is above 1.
    if (settings::clearArea_no.get() > 1) {
        addHeadButton("icon_pelet.png", 207, kPeletMenuTag, kPeletItemTag, &GameLayer::popPeletSelect);
    }
}

// Each button gets a menu of its own, placed at (0, 0) so that the item's position is given in
// stage coordinates. The method to open is passed as a member pointer, so one handler serves all
// the head buttons.
void GameLayer::addHeadButton(const char* picture, float x, int menuTag, int itemTag,
                              void (GameLayer::*open)()) {
    auto* item = spriteButton(picture, [this, open](engine::Ref* sender) {
        pressAndReenable(static_cast<engine::MenuItem*>(sender), [this, open] { (this->*open)(); });
    });
    item->setTag(itemTag);
    item->setPosition(x, engine::Director::instance().getVisibleSize().height - 80);
    auto* menu = engine::Menu::create(item);
    menu->setPosition(0, 0);
    addChild(menu, kHeadButtonZ, menuTag);
}

void GameLayer::openShop(bool feathersPage) {
    engine::Node* shop = nullptr;
    // Without a registered opener the shop stays null, and addOverlay logs that and puts the menu
    // right again.
    if (auto& open = StageSeams::instance().openShop) shop = open(*this, feathersPage);
    addOverlay(shop, "shop", kShopTag, kShopZ, true, false);
}

// Without a head bar there is nothing to animate, but a change that is to be stored must still
// reach the balances.
void GameLayer::pointChange(int feathers, int eggs, bool store, float delay) {
    if (counters_) {
        counters_->pointChange(feathers, eggs, store, delay);
    } else if (store) {
        CounterBar::storeBalances(feathers, eggs);
    }
}

void GameLayer::number_roll(long from, long to, float seconds, engine::Label* label) {
    if (counters_) counters_->number_roll(from, to, seconds, label);
}

void GameLayer::pointMusic(float) {
    if (counters_) counters_->pointMusic();
}

// Null until setHeadObj has run; the stage keeps ownership.
CounterBar* GameLayer::counterBar() {
    return counters_.get();
}

// The items get consecutive tags from kMapItemTag on. highlightSection, refreshMenuBtn and the
// picture names all count on that order.
void GameLayer::setMenuBtn() {
    std::vector<engine::MenuItem*> items;
    for (int i = 0; i < kMenuButtons; ++i) {
        int tag = kMapItemTag + i;
        auto* item = engine::MenuItemSprite::create(frameSprite(sectionPicture(tag, 1)),
                                                    frameSprite(sectionPicture(tag, 2)),
                                                    [this](engine::Ref* sender) { pushMenuBtn(sender); });
        item->setTag(tag);
        items.push_back(item);
    }
    auto* bar = engine::Menu::createWithArray(items);
    bar->alignItemsHorizontallyWithPadding(0);
    engine::Size visible = engine::Director::instance().getVisibleSize();
    bar->setPosition(visible.width / 2, tallScreen_ ? 84 : 34);
    addChild(bar, kMenuBarZ, kMenuBarTag);
    refreshBadgeLabel();
}

// Serves both the menu bar and buttons in a popup that lead to a section. The bar is disabled
// during the delay so that a second press cannot open another section; openSection enables it
// again.
void GameLayer::pushMenuBtn(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::MenuItem*>(sender);
    if (!item) return;
    int tag = item->getTag();
    auto* bar = dynamic_cast<engine::Menu*>(getChildByTag(kMenuBarTag));
    // A press counts as coming from the bar only if the bar exists and is the item's direct
    // parent.
    bool fromAfterCatch = !bar || item->getParent() != bar;
    if (bar) bar->setEnabled(false);
    if (fromAfterCatch) {
        GameSound::playEffect(GameSound::kConfirm);
        // The popup stays on screen for another 0.3 seconds, so its own menu is disabled as well.
        if (auto* menu = dynamic_cast<engine::Menu*>(item->getParent())) menu->setEnabled(false);
        pulseButton(item, 1.1f, 0.92f);
        // The popup is the sender's ancestor just under the stage, whatever its tag.
        engine::Node* popup = item;
        while (popup->getParent() && popup->getParent() != this) popup = popup->getParent();
        // If the climb ended at a node that is not on this stage, nothing is removed.
        if (popup->getParent() == this) {
            popup->runAction(engine::Sequence::create(engine::DelayTime::create(kAfterCatchCloseDelay),
                                                      engine::RemoveSelf::create()));
        }
    } else {
        GameSound::playEffect(GameSound::kButton);
        pulseButton(item, 1.08f, 0.95f);
    }
    // The tag is captured by value because a popup's item may already be gone when the delay ends.
    afterSeconds(*this, kSectionDelay, [this, tag, fromAfterCatch] { openSection(tag, fromAfterCatch); });
}

// Closes the section that was open before adding the new one, so two sections do not lie on top of
// each other. The map skips this, as it replaces the whole scene.
void GameLayer::openSection(int item, bool fromAfterCatch) {
    if (auto* bar = dynamic_cast<engine::Menu*>(getChildByTag(kMenuBarTag))) bar->setEnabled(true);
    highlightSection(item);
    if (item != kMapItemTag) delMyLayers();
    StageSeams& seams = StageSeams::instance();
    switch (item) {
        case kMapItemTag:
            scene_seams::replace(scene_seams::Screen::Map, engine::TransitionKind::Fade, 1);
            break;
        case kTrapItemTag:
            addOverlay(seams.openTrapSelection ? seams.openTrapSelection(*this, fromAfterCatch) : nullptr,
                       "trap selection", kTrapSelectionTag, kTrapSelectionTag, false, false);
            break;
        case kBookItemTag:
            addOverlay(seams.openBook ? seams.openBook(*this) : nullptr, "bird book", kBookTag, kBookTag,
                       true, true);
            break;
        case kGachaItemTag:
            // Has to come after delMyLayers, which calls pauseBirds(true) and would undo it.
            pauseBirds(false);
            addOverlay(seams.openGacha ? seams.openGacha(*this) : nullptr, "gacha", kGachaTag, kGachaTag,
                       false, true);
            break;
        case kOptionItemTag:
            addOverlay(seams.openOptions ? seams.openOptions(*this) : nullptr, "options", kOptionTag,
                       kOptionTag, false, true);
            break;
        default:
            break;
    }
}

// Disables the pressed item and lays its highlight over it, while the others are enabled and lose
// theirs. The loop starts after the map item, so pressing the map only clears what was there.
void GameLayer::highlightSection(int pressed) {
    auto* bar = getChildByTag(kMenuBarTag);
    if (!bar) return;
    for (int tag = kTrapItemTag; tag <= kOptionItemTag; ++tag) {
        auto* item = dynamic_cast<engine::MenuItem*>(bar->getChildByTag(tag));
        if (!item) continue;
        int highlightTag = kHighlightTagBase + tag - kMapItemTag;
        removeChildByTag(highlightTag);
        item->setEnabled(tag != pressed);
        if (tag != pressed) continue;
        auto* highlight = frameSprite(sectionPicture(tag, 2));
        // The highlight is a child of the stage and not of the bar, so the item's position has to
        // be converted out of the bar's coordinates.
        highlight->setPosition(bar->convertToWorldSpace(item->getPosition()));
        addChild(highlight, kHighlightZ, highlightTag);
    }
}

// If there is no overlay, the menu is refreshed at once; otherwise the pressed item would stay
// disabled and highlighted with nothing open to close.
void GameLayer::addOverlay(engine::Node* overlay, const char* what, int tag, int z, bool dimmed,
                           bool withReturn) {
    if (!overlay) {
        engine::logWarning("stage: no %s yet", what);
        refreshMenuBtn();
        return;
    }
    if (dimmed) overlay->setOpacity(kOverlayOpacity);
    addChild(overlay, z, tag);
    if (withReturn) {
        // Closing takes both calls: the first removes the section, the second frees the menu items
        // and their highlights.
        addReturnButton(*overlay, kReturnZ, [this] {
            delMyLayers();
            refreshMenuBtn();
        });
    }
}

// Takes back what highlightSection did. The highlights are removed even if the bar is gone, since
// they hang on the stage itself.
void GameLayer::refreshMenuBtn() {
    if (auto* bar = getChildByTag(kMenuBarTag)) {
        for (int tag = kTrapItemTag; tag <= kOptionItemTag; ++tag) {
            if (auto* item = dynamic_cast<engine::MenuItem*>(bar->getChildByTag(tag))) item->setEnabled(true);
        }
    }
    for (int tag = kTrapItemTag; tag <= kOptionItemTag; ++tag)
        removeChildByTag(kHighlightTagBase + tag - kMapItemTag);
    pauseBirds(true);
}

// Goes through the section tags one by one, so callers need not know which section is open. The
// menu items stay as they are; refreshMenuBtn resets those.
void GameLayer::delMyLayers() {
    for (int tag : {kModalTag, kTrapSelectionTag, kBookTag, kGachaTag, kOptionTag}) removeChildByTag(tag);
    pauseBirds(true);
}

// Closes only the modal layer and leaves other sections in place, unlike delMyLayers.
void GameLayer::delModalLayer() {
    removeChildByTag(kModalTag);
    refreshMenuBtn();
}

// The badge methods pass on tallScreen_, the same flag that raises the menu bar from 34 to 84 in
// setMenuBtn.
void GameLayer::setBadge() {
    MenuBadges::setBadge(*this, tallScreen_);
}

void GameLayer::setBadgeLabel(int index, int count) {
    MenuBadges::setBadgeLabel(*this, index, count, tallScreen_);
}

void GameLayer::delBadgeLabel(int index) {
    MenuBadges::delBadgeLabel(*this, index);
}

void GameLayer::refreshBadgeLabel() {
    MenuBadges::refresh(*this, tallScreen_);
}
