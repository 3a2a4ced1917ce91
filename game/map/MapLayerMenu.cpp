// The menu bar: the map, trap selection (never on the map), bird book, egg gacha and options; the
// overlays it opens with their return button; its badges.
#include <cstdio>

#include "engine/core/Director.h"
#include "engine/gfx/Sprite.h"
#include "engine/svc/Log.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "game/map/MapLayer.h"
#include "game/map/MapSeams.h"
#include "game/ui/ButtonPress.h"
#include "game/ui/FrameSprite.h"
#include "game/ui/GameSound.h"
#include "game/ui/MenuBadges.h"
#include "game/ui/ReturnButton.h"

namespace {

// Builds the bottom bar and switches between the map and the overlays. pushMenuBtn locks the bar,
// then after a short delay marks the chosen button, drops the overlays that are up and lets
// openOverlay fetch the new screen from MapSeams. The return button and a failed opening both end
// in refreshMenuBtn, which restores the state with no section chosen. Buttons are known by
// consecutive tags from kMapItem, and picture names and highlight tags are computed from those, so
// the order of the tags matters.
constexpr int kButtons = 5;
constexpr float kMenuBarY = 84;
constexpr float kShortMenuBarY = 34;
// The bar stays disabled for this long after a press.
constexpr float kOpenDelay = 0.45f;
// Above the overlay's own screens (the book's detail view is 999), below its popups (the book's page
// bonus is 1999), as on the stage.
constexpr int kReturnZ = 1000;

// Look 1 is the resting picture and look 2 the pressed one: picture(3, 2) gives
// "button_main3_2.png".
std::string picture(int index, int look) {
    char name[40];
    std::snprintf(name, sizeof name, "button_main%d_%d.png", index, look);
    return name;
}

// Item 905 + i shows "button_main(i + 1)".
int indexOf(int item) {
    return item - MapLayer::kMapItem + 1;
}

}  // namespace

void MapLayer::setMenuBtn() {
    engine::Size win = engine::Director::instance().getVisibleSize();
    std::vector<engine::MenuItem*> items;
    for (int item = kMapItem; item < kMapItem + kButtons; ++item) {
        int i = indexOf(item);
        auto* button = engine::MenuItemSprite::create(frameSprite(picture(i, 1)), frameSprite(picture(i, 2)),
                                                      [this](engine::Ref* s) { pushMenuBtn(s); });
        button->setTag(item);
        if (item == kTrapItem) {
            button->setColor(engine::Color3B::GRAY);
            button->setEnabled(false);
        }
        items.push_back(button);
    }
    auto* menu = engine::Menu::createWithArray(items);
    menu->alignItemsHorizontallyWithPadding(0);
    menu->setPosition(win.width / 2, tallScreen_ ? kMenuBarY : kShortMenuBarY);
    addChild(menu, kMenuBarZ, kMenuBarTag);
    // Finds the bar by its tag, so it has to follow addChild. The map button starts inactive
    // because the map is already showing.
    changeMapBtn(false);
    refreshBadgeLabel();
}

void MapLayer::pushMenuBtn(engine::Ref* sender) {
    auto* pressed = dynamic_cast<engine::MenuItem*>(sender);
    auto* menu = getChildByTag<engine::Menu>(kMenuBarTag);
    if (!pressed || !menu) return;
    int item = pressed->getTag();
    GameSound::playEffect(GameSound::kButton);
    pulseButton(pressed, 1.08f, 0.95f);
    // Locks the whole bar until the delayed step runs, so a second tap cannot choose another
    // section meanwhile.
    menu->setEnabled(false);
    scheduleOnce(
        [this, item](float) {
            // Looked up again because the bar may have been removed during the delay.
            auto* bar = getChildByTag<engine::Menu>(kMenuBarTag);
            if (!bar) return;
            bar->setEnabled(true);
            for (int other = kBookItem; other <= kOptionItem; ++other) {
                auto* button = bar->getChildByTag<engine::MenuItem>(other);
                // Each button has its own mark tag: kBookItem maps to kHighlightBase, the next
                // item to kHighlightBase + 1. Removing the old mark first prevents doubles.
                int highlight = kHighlightBase + other - kBookItem;
                removeChildByTag(highlight);
                if (!button) continue;
                // The chosen button stays disabled while its section is open; the others in the
                // loop can be tapped.
                button->setEnabled(other != item);
                if (other != item) continue;
                auto* mark = frameSprite(picture(indexOf(other), 2));
                // The mark is a child of the layer and not of the bar, so the position has to be
                // converted out of the bar's coordinates.
                mark->setPosition(bar->convertToWorldSpace(button->getPosition()));
                addChild(mark, kHighlightZ, highlight);
            }
            changeMapBtn(item != kMapItem);
            // Clears the previous overlay before the next is added. For the map button this is the
            // whole job, as openOverlay returns at once for it.
            delMyLayers();
            openOverlay(item);
        },
        kOpenDelay, "pushMenuBtn");
}

void MapLayer::openOverlay(int item) {
    engine::Node* overlay = nullptr;
    int tag = 0;
    auto& seams = MapSeams::instance();
    if (item == kBookItem) {
        tag = kBookTag;
        overlay = seams.openBook ? seams.openBook(*this) : nullptr;
    } else if (item == kGachaItem) {
        tag = kGachaTag;
        overlay = seams.openGacha ? seams.openGacha(*this) : nullptr;
    } else if (item == kOptionItem) {
        tag = kOptionTag;
        overlay = seams.openOptions ? seams.openOptions(*this) : nullptr;
    } else {
        return;
    }
    // Reached when the callback is not installed or gives back null. The button was already marked
    // by pushMenuBtn, so the bar has to be reset here.
    if (!overlay) {
        engine::logWarning("map: menu item %d has no screen yet", item);
        refreshMenuBtn();
        return;
    }
    // The tag doubles as the z order; delMyLayers later finds the overlay by it.
    addChild(overlay, tag, tag);
    addReturnButton(*overlay, kReturnZ, [this] {
        delMyLayers();
        refreshMenuBtn();
    });
}

// Active means an overlay is open and the button leads back to the map. Inactive swaps the two
// pictures, so the button rests in its pressed look, and disables it.
void MapLayer::changeMapBtn(bool active) {
    auto* bar = getChildByTag(kMenuBarTag);
    auto* button = bar ? bar->getChildByTag<engine::MenuItemSprite>(kMapItem) : nullptr;
    if (!button) return;
    int index = indexOf(kMapItem);
    button->setNormalImage(frameSprite(picture(index, active ? 1 : 2)));
    button->setSelectedImage(frameSprite(picture(index, active ? 2 : 1)));
    button->setEnabled(active);
}

void MapLayer::refreshMenuBtn() {
    if (auto* bar = getChildByTag(kMenuBarTag)) {
        for (int item = kBookItem; item <= kOptionItem; ++item) {
            if (auto* button = bar->getChildByTag<engine::MenuItem>(item)) button->setEnabled(true);
        }
    }
    // Marks hang on the layer, so they are removed even when there is no bar.
    for (int item = kBookItem; item <= kOptionItem; ++item)
        removeChildByTag(kHighlightBase + item - kBookItem);
    changeMapBtn(false);
}

void MapLayer::delMyLayers() {
    // The two ranking overlays are not opened from this bar, but changing section closes them too.
    for (int tag : {kBookTag, kGachaTag, kOptionTag, kStageRankingTag, kWeeklyRankingTag})
        removeChildByTag(tag);
}

void MapLayer::setBadge() {
    MenuBadges::setBadge(*this, tallScreen_);
}

void MapLayer::setBadgeLabel(int button, int count) {
    MenuBadges::setBadgeLabel(*this, button, count, tallScreen_);
}

void MapLayer::delBadgeLabel(int button) {
    MenuBadges::delBadgeLabel(*this, button);
}

void MapLayer::refreshBadgeLabel() {
    MenuBadges::refresh(*this, tallScreen_);
}

// The map keeps ownership; the result is null until setHeadObj has built the bar.
CounterBar* MapLayer::counterBar() {
    return counters_.get();
}
