// The book's pages: creation, the birds of a page, page turning by arrows and swipes.
#include "game/book/ListLayer.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Director.h"
#include "engine/gfx/Label.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Menu.h"
#include "game/data/SettingsKeys.h"
#include "game/data/Util.h"
#include "game/ui/FrameSprite.h"
#include "game/ui/GameSound.h"
#include "game/ui/OverlayOpener.h"
#include "game/ui/PageKeys.h"
#include "game/ui/PageSwipes.h"
#include "game/ui/UiText.h"

namespace {

constexpr size_t kRareColumn = 1;
constexpr size_t kKindColumn = 11;
constexpr float kColumnDx = 58;
constexpr float kUpperRowDy = 57;
constexpr float kLowerRowDy = -97;
constexpr float kEventBirdDrop = 4.2f;
constexpr float kCageDy = 42;
constexpr float kStarDy = -28;
constexpr float kBirdScale = 0.8f;
constexpr uint8_t kUncaughtOpacity = 180;
constexpr int kBirdZ = 20;
constexpr int kCageZ = 21;
constexpr int kArrowZ = 24;
constexpr float kPrevArrowX = 26;
constexpr float kNextArrowX = 294;
constexpr float kPageLabelDy = -145;

// A row that is too short yields an empty text, which number() turns into 0. The static string
// keeps the returned reference valid.
const std::string& cell(const TextRow& row, size_t column) {
    static const std::string empty;
    return column < row.size() ? row[column] : empty;
}

int number(const std::string& text) {
    return std::atoi(text.c_str());
}

}  // namespace

ListLayer* ListLayer::create(OverlayOpener& opener, bool fromMap) {
    return create(opener, fromMap, Util::getAboutAllData());
}

ListLayer* ListLayer::create(OverlayOpener& opener, bool fromMap, TextRows kinds) {
    return engine::makeAutoreleased<ListLayer>(opener, fromMap, std::move(kinds));
}

ListLayer::ListLayer(OverlayOpener& opener, bool fromMap, TextRows kinds)
    : engine::LayerColor(engine::Color4B(200, 120, 120, 0)),
      opener_(opener),
      fromMap_(fromMap),
      kinds_(std::move(kinds)) {}

// Rounds up: 9 kinds give (9 + 3) / 4 = 3 pages. An empty book still has one page, so the label
// reads "1/1".
int ListLayer::pagesFor(int kindCount) {
    return std::max(1, (kindCount + kBirdsPerPage - 1) / kBirdsPerPage);
}

// With 9 kinds page 3 holds 9 - 8 = 1 bird, and page 4 would give -3, raised to 0. Without the
// first test page 0 would count as a full page.
int ListLayer::birdsOnPage(int kindCount, int page) {
    if (page < 1) return 0;
    return std::clamp(kindCount - kBirdsPerPage * (page - 1), 0, kBirdsPerPage);
}

bool ListLayer::init() {
    engine::Size win = engine::Director::instance().getVisibleSize();
    setContentSize(win);
    tallScreen_ = win.height == 568;
    // Needed before birdView(1), which asks isCaught for each bird.
    caught_ = Util::getBirdAllSuccessType(0, 0);
    pageCount_ = pagesFor(static_cast<int>(kinds_.size()));

    // The background has to be added before birdView runs, which finds it by its tag and draws
    // nothing without it.
    auto* background = frameSprite("bg_menu.png");
    background->setPosition(win.width / 2, win.height / 2);
    addChild(background, 0, kBackgroundTag);
    engine::Size size = background->getContentSize();
    char text[32];
    // The label is made once and outlives the pages; pageChange rewrites its text.
    std::snprintf(text, sizeof text, "1/%d", pageCount_);
    auto* label = uiText(text, 16);
    label->setPosition(size.width / 2, size.height / 2 + kPageLabelDy);
    background->addChild(label, kBirdZ, kPageLabelTag);

    birdView(1);

    // The setting reads opposite to its name: the tutorial page appears while it is false, and
    // true means that it has been shown.
    if (!settings::isFirstListView.get()) {
        settings::isFirstListView.store(true);
        opener_.showTutorialPage(kTutorialPage);
    }

    turnPagesWithSwipes(*this, [this](bool forward) { pageChange(forward); });
    turnPagesWithKeys(
        *this, [this](bool forward) { pageChange(forward); },
        [this] {
            // True while a detail, bonus or share view lies over the page.
            return getChildByTag(kDetailTag) || getChildByTag(kBonusTag) || getChildByTag(kSharePopTag);
        });
    schedule([this](float dt) { birdUpdate(dt); }, 1.0f, "birdUpdate");
    return true;
}

// The index counts from 1 through the whole book, not within a page. It must lie between 1 and the
// number of kinds, as nothing is checked here.
int ListLayer::kindOf(int index) const {
    return number(cell(kinds_[static_cast<size_t>(index - 1)], kKindColumn));
}

bool ListLayer::isCaught(int kind) const {
    return std::find(caught_.begin(), caught_.end(), kind) != caught_.end();
}

// Draws a page without removing the one before, so a page change has to call clearPage first. It
// also sets page_, which clearPage needs to still name the old page.
void ListLayer::birdView(int page) {
    page_ = page;
    engine::Node* background = getChildByTag(kBackgroundTag);
    if (!background) return;
    engine::Size size = background->getContentSize();
    int shown = birdsOnPage(static_cast<int>(kinds_.size()), page);
    // False from the start on an empty page, so an empty book earns no bonus.
    bool complete = shown > 0;
    for (int slot = 0; slot < shown; ++slot) {
        // On page 2 slot 0 gives 4 * 1 + 0 + 1 = 5. The index also serves as the bird's tag on the
        // background, so it must stay below kPageLabelTag (200), or the label and a bird would
        // share a tag.
        int i = kBirdsPerPage * (page - 1) + slot + 1;
        const TextRow& row = kinds_[static_cast<size_t>(i - 1)];
        int kind = kindOf(i);
        bool caught = isCaught(kind);
        complete = complete && caught;
        // Odd indices go left and even ones right; slots 0 and 1 form the upper row. This relies
        // on an even number of birds per page.
        float x = size.width / 2 + (i % 2 == 1 ? -kColumnDx : kColumnDx);
        float base = size.height / 2 + (slot < 2 ? kUpperRowDy : kLowerRowDy);
        // Kinds 89 and 90 sit a little lower. The cage and the stars are placed from base and do
        // not move with them; the new mark follows y.
        float y = base - (kind == 89 || kind == 90 ? kEventBirdDrop : 0);

        char picture[32];
        std::snprintf(picture, sizeof picture, "bird%03d_1.png", kind);
        auto* bird = frameSprite(picture);
        // Anchored at the bottom centre, so y is where the bird stands and scaling leaves that
        // point in place.
        bird->setAnchorPoint({0.5f, 0});
        bird->setScale(kBirdScale);
        bird->setPosition(x, y);
        if (!caught) {
            bird->setOpacity(kUncaughtOpacity);
            // Tinting with black turns the picture into a silhouette.
            bird->setColor(engine::Color3B::BLACK);
        }
        background->addChild(bird, kBirdZ, i);

        auto* cage = spriteButton("cage2.png", [this](engine::Ref* sender) { pushBirdBtn(sender); });
        // The button's tag carries the index, 505 for bird 5, while its menu has 605 on the
        // background.
        cage->setTag(i + kCageItemBase);
        cage->setEnabled(caught);
        auto* cageMenu = engine::Menu::create(cage);
        cageMenu->setPosition(x, base + kCageDy);
        background->addChild(cageMenu, kCageZ, i + kCageMenuBase);

        // addStars puts star j at x + 15 j, so starting at x - 45 spreads the five from x - 30 to
        // x + 30, centred on the bird.
        addStars(*background, number(cell(row, kRareColumn)), x - 45, base + kStarDy, kBirdZ);

        if (caught && !settings::vergin_(kind).get()) {
            auto* mark = frameSprite("mission_new.png");
            mark->setPosition(x - 40, y + 6);
            background->addChild(mark, kCageZ, i + kNewMarkBase);
        }
    }
    // A short last page needs just its own birds: with 9 kinds, one caught bird completes page 3.
    if (complete && !settings::page_(page).get()) popPageBonus(page);
    if (page > 1) addArrow(kPrevItem, kPrevMenu, 180, kPrevArrowX);
    if (page < pageCount_) addArrow(kNextItem, kNextMenu, 0, kNextArrowX);
}

// Stars j = 1..5 at x + 15 j: full while j <= rare.
void ListLayer::addStars(engine::Node& parent, int rare, float x, float y, int z) {
    for (int j = 1; j <= 5; ++j) {
        // A rarity of 3 gives three "star1" and two "star2" pictures; 0 or less gives none of the
        // first, 5 or more gives five.
        auto* star = frameSprite(j <= rare ? "star1.png" : "star2.png");
        star->setPosition(x + 15.0f * j, y);
        parent.addChild(star, z, kStarBase + j - 1);
    }
}

// Both arrows share one picture, turned by 180 degrees for the previous page. The item's tag is
// what aboutPageSelect tells them apart by. The background must exist, which birdView has checked.
void ListLayer::addArrow(int item, int menuTag, float rotation, float x) {
    engine::Node* background = getChildByTag(kBackgroundTag);
    auto* arrow = spriteButton("arrow.png", [this](engine::Ref* sender) { aboutPageSelect(sender); });
    arrow->setTag(item);
    arrow->setRotation(rotation);
    auto* menu = engine::Menu::create(arrow);
    menu->setPosition(x, background->getContentSize().height / 2);
    background->addChild(menu, kArrowZ, menuTag);
}

void ListLayer::clearPage() {
    engine::Node* background = getChildByTag(kBackgroundTag);
    if (!background) return;
    // Works from page_, so it has to run before birdView changes it. Page 2 clears the indices 5
    // to 8, even where a last page has fewer birds.
    int first = kBirdsPerPage * (page_ - 1) + 1;
    for (int i = first; i < first + kBirdsPerPage; ++i) {
        for (int tag : {i, i + kCageMenuBase, i + kNewMarkBase}) background->removeChildByTag(tag);
    }
    // Every bird of the page has its own five stars under the same tags.
    for (int tag = kStarBase; tag < kStarBase + 5; ++tag) {
        while (background->getChildByTag(tag)) background->removeChildByTag(tag);
    }
    background->removeChildByTag(kPrevMenu);
    background->removeChildByTag(kNextMenu);
}

// At either end the clamp keeps the page number, but the page is still cleared and drawn again,
// including the bonus check; just the sound is left out.
void ListLayer::pageChange(bool forward) {
    int page = std::clamp(page_ + (forward ? 1 : -1), 1, pageCount_);
    bool moved = page != page_;
    clearPage();
    birdView(page);
    if (engine::Node* background = getChildByTag(kBackgroundTag)) {
        if (auto* label = background->getChildByTag<engine::Label>(kPageLabelTag)) {
            char text[32];
            std::snprintf(text, sizeof text, "%d/%d", page_, pageCount_);
            label->setString(text);
        }
    }
    if (moved) GameSound::playEffect("pageturn1.mp3");
}

void ListLayer::aboutPageSelect(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    // Everything but the previous arrow turns forward, including a null sender or one that is not
    // a node.
    pageChange(!node || node->getTag() != kPrevItem);
}
