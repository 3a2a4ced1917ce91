// The food and trap lists: entries with their counts, marks and icons, six to a page.
#include <algorithm>
#include <cstdio>

#include "common/TextFormat.h"
#include "engine/gfx/Label.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Menu.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/selection/SelectionRules.h"
#include "game/selection/TrapLayer.h"
#include "game/ui/FrameSprite.h"
#include "game/ui/UiText.h"

namespace {

constexpr float kEntryScale = 0.64f;
constexpr int kIconZ = 2;
// addTrapIcon finds the icon again by this tag, to copy its scale and, for type 5, to raise it.
constexpr int kIconTag = 10;
constexpr int kCountTag = 11;
// Marks and counts share this order, which lies above the icon parts at kIconZ - 1 to kIconZ + 1.
constexpr int kMarkZ = 5;
constexpr int kEntryZ = 4;
// Both lists turn with arrows beside the grid: below it the decide button takes the whole width.
constexpr engine::Vec2 kPrevArrowAt(26, 233);
constexpr engine::Vec2 kNextArrowAt(294, 233);
const engine::Color3B kGrey(128, 128, 128);
const engine::Color3B kChosen(255, 255, 0);

}  // namespace

// Takes the index within a page, from 0, in two rows of three: index 4 falls in column 4 % 3 = 1
// of the lower row, at (160, 194).
TrapLayer::Entry TrapLayer::entryPlace(int index) {
    const float xs[3] = {85, 160, 235};
    return {xs[index % 3], index < 3 ? 272.0f : 194.0f};
}

// The position counts from 1 through the whole list, not within the page. It goes into two tags:
// the button's, from which the push handlers get it back, and the menu's, by which the del methods
// remove the entry. viewMode_ must be set before the call, because the button keeps the handler
// chosen here.
engine::MenuItem* TrapLayer::addEntry(int position, const std::string& icon, float iconScale) {
    const bool food = viewMode_ == 1;
    auto* entry = spriteButton("button_item.png",
                               [this, food](engine::Ref* s) { food ? pushFoodBtn(s) : pushTrapBtn(s); });
    entry->setTag(kEntryItemOffset + position);
    entry->setScale(kEntryScale);
    // With six to a page, position 8 gives (8 - 1) % 6 = 1, the middle of the upper row.
    Entry place = entryPlace((position - 1) % selection::kPageSize);
    entry->setPosition(place.x, place.y);
    auto* menu = engine::Menu::create(entry);
    // With the menu at the origin, the button's position is also its place on the background, and
    // trapView uses it as such for the lock and the cross.
    menu->setPosition(0, 0);
    background()->addChild(menu, kEntryZ, kEntryMenuOffset + position);

    engine::Size size = entry->getContentSize();
    auto* sprite = frameSprite(icon);
    // Anchored at the bottom edge, so that pictures of different heights stand on one line.
    sprite->setAnchorPoint({0.5f, 0});
    sprite->setScale(iconScale);
    sprite->setPosition(size.width / 2, size.height / 2 - 20);
    entry->addChild(sprite, kIconZ, kIconTag);
    return entry;
}

void TrapLayer::addCount(engine::MenuItem* entry, int count) {
    engine::Size size = entry->getContentSize();
    auto* label = uiText(common::formatText("×%d", count), 22);
    label->setPosition(size.width / 2, size.height / 2 - 32);
    entry->addChild(label, kMarkZ, kCountTag);
}

// Adds a page without clearing the one before, so delFoodView has to run first when a list is
// already up. The page is kept in foodPage_ for that later removal.
void TrapLayer::foodView(int page) {
    viewMode_ = 1;
    foodPage_ = page;
    selection::UnitCounts counts =
        selection::countUnits(Util::getItemData(2), area_, stage_no_, chosenFood_, false);
    currentFood_ = counts.current;
    const int shown = selection::foodPageEntries(page, static_cast<int>(foods_.size()));
    for (int i = 0; i < shown; ++i) {
        // The second page starts at (2 - 1) * 6 + 0 + 1 = 7. This number serves as list position,
        // food number and picture number alike.
        const int food = (page - 1) * selection::kPageSize + i + 1;
        engine::MenuItem* entry = addEntry(food, common::formatText("food%02d.png", food), 1.2f);
        // The mark shows the current food and the yellow tint the chosen one; they are tested
        // separately, so they can fall on different entries.
        if (food == currentFood_) {
            auto* mark = frameSprite("setting.png");
            mark->setAnchorPoint({0.5f, 0});
            mark->setScale(1.2f);
            mark->setPosition(entry->getContentSize().width / 2, entry->getContentSize().height / 2 + 24);
            entry->addChild(mark, kMarkZ);
        }
        addCount(entry, counts.of(food));
        if (food == chosenFood_) entry->setColor(kChosen);
    }
    addArrows(page, foodPages_, 1.0f, kPrevArrowAt, kNextArrowAt,
              [this](engine::Ref* s) { aboutPageSelect(s); });
    showPageLabel(page, foodPages_);
}

// Works out the tags from foodPage_, so it must run before foodView stores another page. It goes
// through the full page size, whatever number of entries was shown.
void TrapLayer::delFoodView() {
    auto* bg = background();
    for (int i = 0; i < selection::kPageSize; ++i)
        bg->removeChildByTag(kEntryMenuOffset + (foodPage_ - 1) * selection::kPageSize + i + 1);
    bg->removeChildByTag(kPrevMenu);
    bg->removeChildByTag(kNextMenu);
}

// Like foodView, this expects the old page to be gone already. Tags and levels go by list
// position, while counts, blocks, the current and the chosen trap go by trap number; the two must
// not be mixed.
void TrapLayer::trapView(int page) {
    viewMode_ = 2;
    trapPage_ = page;
    // Kept in a field because pushTrapBtn refuses taps by this same list.
    blocked_ =
        selection::blockedTraps(Util::getBlockAbout(area_, stage_no_), Util::getBlockData(area_, stage_no_));
    selection::UnitCounts counts =
        selection::countUnits(Util::getItemData(1), area_, stage_no_, chosenTrap_, true);
    currentTrap_ = counts.current;
    const int kinds = static_cast<int>(traps_.size());
    const int shown = selection::trapPageEntries(page, trapPages_, kinds, settings::clearArea_no.get());
    const int level = settings::level_no.get();
    for (int i = 0; i < shown; ++i) {
        const int position = (page - 1) * selection::kPageSize + i + 1;
        const int no = trapNumber(position), type = trapType(position);
        const int count = counts.of(no);
        const float scale = no == 4 || no == 11 ? 0.36f : no == 12 ? 0.3f : 0.4f;
        std::string icon = common::formatText("trap%02d_1.png", no);
        float iconScale = scale;
        // Types 7 and 8 take their icon from the item pictures: trap 13 of type 7 shows
        // item25.png, trap 19 of type 8 shows item34.png. showPurchase uses the same two offsets,
        // but picks them by trap number.
        if (type == 7) icon = common::formatText("item%02d.png", no + 12), iconScale = 1.0f;
        if (type == 8) icon = common::formatText("item%02d.png", no + 15), iconScale = 0.8f;
        engine::MenuItem* entry = addEntry(position, icon, iconScale);
        // Has to follow addEntry, which creates the icon that the other parts are placed around.
        addTrapIcon(entry, no, type);
        engine::Vec2 at = entry->getPosition();
        if (level < trapLevel(position)) {
            auto* lock = frameSprite("lock.png");
            lock->setScale(0.6f);
            lock->setPosition(at);
            // The lock hangs on the background rather than on the entry, so it escapes the entry's
            // scale but needs a tag and a removal of its own. The cross below is handled the same
            // way.
            background()->addChild(lock, kEntryZ + 1, kLockOffset + position);
            entry->setColor(kGrey);
        }
        if (type == 4 && count == 0) entry->setColor(kGrey);
        if (std::find(blocked_.begin(), blocked_.end(), no) != blocked_.end()) {
            auto* x = uiText("x", 50, engine::Color4B(255, 0, 0, 255));
            x->setPosition(at);
            background()->addChild(x, kEntryZ + 1, kBlockedOffset + position);
        }
        if (no == currentTrap_) {
            auto* mark = frameSprite("setting.png");
            mark->setAnchorPoint({0.5f, 0});
            mark->setScale(1.2f);
            mark->setPosition(entry->getContentSize().width / 2, entry->getContentSize().height / 2 + 24);
            entry->addChild(mark, kMarkZ);
        }
        // Comes after both greyings, so a chosen trap is yellow even if it is locked or used up.
        if (no == chosenTrap_) entry->setColor(kChosen);
        addCount(entry, count);
    }
    addArrows(page, trapPages_, 1.0f, kPrevArrowAt, kNextArrowAt,
              [this](engine::Ref* s) { aboutPageSelect2(s); });
    showPageLabel(page, trapPages_);
}

// Traps of several parts show them stacked as they stand on the field.
void TrapLayer::addTrapIcon(engine::MenuItem* entry, int no, int type) {
    if (type != 5 && type != 6) return;
    engine::Size size = entry->getContentSize();
    const float x = size.width / 2, iconY = size.height / 2 - 20;
    auto* icon = entry->getChildByTag(kIconTag);
    auto part = [&](int piece, float y, int z) {
        auto* sprite = frameSprite(piece == 2 ? common::formatText("trap%02d_2.png", no)
                                              : common::formatText("trap%02d_3.png", no));
        sprite->setAnchorPoint({0.5f, 0});
        // The parts follow the icon's scale, which trapView sets by trap number; 0.4 stands in if
        // there is no icon.
        sprite->setScale(icon ? icon->getScale() : 0.4f);
        sprite->setPosition(x, y);
        entry->addChild(sprite, z);
    };
    if (type == 5) {
        // The icon goes up by 42 and part 3 takes its old place: part 2 ends at iconY + 42 - 7 =
        // iconY + 35 and part 3 at iconY. Trap 14 is taller, with 52 and 43.
        const float raised = iconY + (no == 14 ? 52 : 42);
        if (icon) icon->setPositionY(raised);
        part(2, raised - (no == 14 ? 9 : 7), kIconZ + 1);
        part(3, raised - (no == 14 ? 52 : 42), kIconZ - 1);
    } else {
        // For type 6 the icon stays put, with part 2 behind it on the same line and part 3 higher
        // up in front.
        part(2, iconY, kIconZ - 1);
        part(3, iconY + (no == 16 ? 27 : 25), kIconZ + 1);
    }
}

// Must run while trapPage_ still names the page on screen. Marks and counts go with their entry,
// but locks and crosses are children of the background and have to be removed one by one.
void TrapLayer::delTrapView() {
    auto* bg = background();
    for (int i = 0; i < selection::kPageSize; ++i) {
        const int position = (trapPage_ - 1) * selection::kPageSize + i + 1;
        bg->removeChildByTag(kEntryMenuOffset + position);
        bg->removeChildByTag(kLockOffset + position);
        bg->removeChildByTag(kBlockedOffset + position);
    }
    bg->removeChildByTag(kPrevMenu);
    bg->removeChildByTag(kNextMenu);
}

// Positions start at 1, so 0 can mean no trap and gives nullptr. The pointer leads into traps_ and
// holds as long as that list is not changed.
const TextRow* TrapLayer::trapRow(int position) const {
    if (position < 1 || position > static_cast<int>(traps_.size())) return nullptr;
    return &traps_[static_cast<size_t>(position - 1)];
}

// Trap rows: no, name, type, rank, level, price, about, start_x, start_y, angle, ...
int TrapLayer::trapNumber(int position) const {
    // A missing or empty row gives 0, which pushTrapBtn and useTrapStock take as no trap.
    const TextRow* row = trapRow(position);
    return row && !row->empty() ? Util::toInt((*row)[0]) : 0;
}

int TrapLayer::trapType(int position) const {
    const TextRow* row = trapRow(position);
    return row && row->size() > 2 ? Util::toInt((*row)[2]) : 0;
}

int TrapLayer::trapLevel(int position) const {
    const TextRow* row = trapRow(position);
    return row && row->size() > 4 ? Util::toInt((*row)[4]) : 0;
}

// The reverse of trapNumber: the first row with this number wins, and 0, which trapRow rejects,
// means none was found.
int TrapLayer::positionOfTrap(int trapNo) const {
    for (size_t i = 0; i < traps_.size(); ++i)
        if (!traps_[i].empty() && Util::toInt(traps_[i][0]) == trapNo) return static_cast<int>(i) + 1;
    return 0;
}
