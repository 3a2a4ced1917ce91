/*
 * Shows one page of text and picture at a time on a fixed background and frame. init() builds the
 * fixed parts once and draws page 1; swipes, keys and arrows then all end in pageChange(), which
 * clears the old page, works out the new number and calls aboutView(). The page's nodes are found
 * again by tag, with the text and picture hanging on the frame and the arrows on the background.
 * page_ is the one piece of state that changes.
 */
#include "game/options/AboutGameLayer.h"

#include "engine/core/Director.h"
#include "engine/gfx/Label.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Menu.h"
#include "game/data/Util.h"
#include "game/ui/FrameSprite.h"
#include "game/ui/GameSound.h"
#include "game/ui/PageKeys.h"
#include "game/ui/PageSwipes.h"
#include "game/ui/UiText.h"

namespace {

// One entry per page, in page order: page 3 uses index 2 and is drawn at 0.5. Inserting or moving
// a page means moving its entry as well.
constexpr float kPictureScales[] = {1.0f, 1.0f, 0.5f, 0.5f, 1.0f, 0.6f};
constexpr int kContentZ = 2;
constexpr int kArrowZ = 24;
constexpr float kPrevArrowX = 26;
constexpr float kNextArrowX = 294;

// A missing cell reads as empty text.
const std::string& cell(const TextRow& row, size_t column) {
    // Static because a reference is returned; a local string would be gone by the time the caller
    // reads it.
    static const std::string empty;
    return column < row.size() ? row[column] : empty;
}

}  // namespace

AboutGameLayer* AboutGameLayer::create() {
    return create(Util::getAboutGame());
}

AboutGameLayer* AboutGameLayer::create(TextRows pages) {
    return engine::makeAutoreleased<AboutGameLayer>(std::move(pages));
}

AboutGameLayer::AboutGameLayer(TextRows pages)
    : engine::LayerColor(engine::Color4B(200, 120, 120, 0)), pages_(std::move(pages)) {}

float AboutGameLayer::pictureScale(int page) {
    constexpr int count = static_cast<int>(std::size(kPictureScales));
    return page >= 1 && page <= count ? kPictureScales[page - 1] : 1.0f;
}

bool AboutGameLayer::init() {
    engine::Size win = engine::Director::instance().getVisibleSize();
    setContentSize(win);
    auto* background = frameSprite("bg_menu.png");
    background->setPosition(win.width / 2, win.height / 2);
    addChild(background, 0, kBackgroundTag);
    auto* frame = frameSprite("popupB.png");
    frame->setPosition(win.width / 2, win.height / 2);
    addChild(frame, 1, kFrameTag);
    auto* title = frameSprite("titlebar02.png");
    title->setPosition(win.width / 2, win.height / 2 + 160);
    addChild(title, 2);

    turnPagesWithSwipes(*this, [this](bool forward) { pageChange(forward); });
    turnPagesWithKeys(*this, [this](bool forward) { pageChange(forward); });
    aboutView(1);
    return true;
}

// Only adds nodes and removes none, so the old page must be cleared first, as pageChange() does;
// otherwise two pages would overlap under the same tags. The frame is used without a null check,
// so init() must have added it.
void AboutGameLayer::aboutView(int page) {
    page_ = page;
    if (pages_.empty() || page < 1 || page > pageCount()) return;
    const TextRow& row = pages_[static_cast<size_t>(page - 1)];
    engine::Node* frame = getChildByTag(kFrameTag);
    engine::Size size = frame->getContentSize();

    auto* picture = frameSprite(cell(row, 1) + ".png");
    // The anchor is the bottom-right corner, so that corner stays in place whatever scale the page
    // has.
    picture->setAnchorPoint({1, 0});
    picture->setPosition(size.width - 30, size.height - 55);
    picture->setScale(pictureScale(page));
    frame->addChild(picture, kContentZ, kPictureTag);

    auto* title = uiText(cell(row, 0), 14, engine::Color4B::BLACK, {0, 1});
    title->setPosition(15, size.height - 40);
    frame->addChild(title, kContentZ, kTitleTag);

    auto* body = uiText(cell(row, 2), 12, engine::Color4B::BLACK, {0.5f, 1});
    // Centred and 20 points narrower than the frame, the text keeps about 10 points free on either
    // side.
    body->setDimensions(static_cast<float>(static_cast<int>(size.width) - 20), 0);
    body->setHorizontalAlignment(engine::TextHAlignment::Left);
    body->setPosition(size.width / 2, size.height - 65);
    frame->addChild(body, kContentZ, kBodyTag);

    // The first page gets no back arrow and the last no forward arrow; a single page gets neither.
    if (page != 1) addArrow(kPrevItem, kPrevMenu, 180, kPrevArrowX);
    if (page != pageCount()) addArrow(kNextItem, kNextMenu, 0, kNextArrowX);
}

void AboutGameLayer::addArrow(int item, int menuTag, float rotation, float x) {
    engine::Node* background = getChildByTag(kBackgroundTag);
    // Both arrows use the same picture, turned by 180 degrees for going back, and the same
    // callback, which tells them apart by the item tag.
    auto* arrow = spriteButton("arrow.png", [this](engine::Ref* sender) { aboutPageSelect(sender); });
    arrow->setTag(item);
    arrow->setRotation(rotation);
    auto* menu = engine::Menu::create(arrow);
    menu->setPosition(x, background->getPositionY());
    background->addChild(menu, kArrowZ, menuTag);
}

void AboutGameLayer::pageChange(bool forward) {
    if (engine::Node* frame = getChildByTag(kFrameTag)) {
        for (int tag : {kTitleTag, kBodyTag, kPictureTag}) frame->removeChildByTag(tag);
    }
    if (engine::Node* background = getChildByTag(kBackgroundTag)) {
        background->removeChildByTag(kPrevMenu);
        background->removeChildByTag(kNextMenu);
    }
    int page = page_ + (forward ? 1 : -1);
    bool moved = true;
    if (page < 1) {
        page = 1;
        moved = false;
    } else if (page > pageCount()) {
        // On page 6 of 6, forward gives 7 and is set back to 6: the cleared page is drawn again,
        // but without the sound. With no pages at all the limit is 1, not 0, and aboutView() draws
        // nothing.
        page = std::max(pageCount(), 1);
        moved = false;
    }
    aboutView(page);
    if (moved) GameSound::playEffect("pageturn1.mp3");
}

void AboutGameLayer::aboutPageSelect(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    // A sender that is not a node counts as forward.
    pageChange(!node || node->getTag() != kPrevItem);
}
