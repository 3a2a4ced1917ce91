/*
 * Draws a paged list for its subclasses, which supply the row offsets, the score unit and the
 * score's side. A subclass calls buildFrame first, because labels are placed by the panel's size,
 * then passes each answer through readAnswer and hands the rows to showRows, which draws page 1.
 * Swipes, keys and arrows all end in pageChange, which removes the old row nodes by tag and draws
 * the new page. page_ is 0 until showRows runs, which blocks page turns, and clearRows brings that
 * state back.
 */
#include "game/ranking/RankBoard.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/gfx/Label.h"
#include "engine/gfx/Sprite.h"
#include "engine/svc/HttpClient.h"
#include "engine/svc/Log.h"
#include "engine/ui/Menu.h"
#include "game/data/SettingsKeys.h"
#include "game/net/ServerAnswers.h"
#include "game/ui/FrameSprite.h"
#include "game/ui/GameSound.h"
#include "game/ui/LoadingLayer.h"
#include "game/ui/MyErrorLayer.h"
#include "game/ui/PageKeys.h"
#include "game/ui/PageSwipes.h"
#include "game/ui/ReturnButton.h"
#include "game/ui/UiText.h"

namespace {

constexpr int kLabelZ = 20;
constexpr int kArrowZ = 24;
constexpr float kRankX = 46;
constexpr float kScoreGap = 4;
constexpr float kNameGap = 58;
constexpr float kArrowDx = 40;
constexpr float kArrowDy = 145;
constexpr float kBackShowDelay = 0.2f;
const engine::Color4B kPlayerColour(255, 0, 0, 255);

std::string pageText(int page, int count) {
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", page, count);
    return text;
}

}  // namespace

// No row gives 1 page, 10 rows give 1 and 11 give 2. The result is at least 1, so the clamp in
// pageChange has a valid range.
int RankBoard::pageCountOf(size_t rows) {
    int full = static_cast<int>(rows / kRowsPerPage);
    return rows % kRowsPerPage != 0 || rows == 0 ? full + 1 : full;
}

// Starts fully transparent; the open functions of the boards set kOpacity after adding them.
RankBoard::RankBoard() : engine::LayerColor(engine::Color4B(0, 0, 0, 0)) {}

void RankBoard::buildFrame(const char* ribbon) {
    engine::Size win = engine::Director::instance().getVisibleSize();
    setContentSize(win);
    panel_ = frameSprite("popupB.png");
    panel_->setPosition(win.width / 2, win.height / 2);
    addChild(panel_, 1, kPanelTag);
    auto* band = frameSprite(ribbon);
    band->setPosition(win.width / 2, win.height / 2 + panel_->getContentSize().height / 2 + 10);
    addChild(band, 2);
    addBackButton();

    turnPagesWithSwipes(*this, [this](bool forward) { pageChange(forward); },
                        {SwipeRule::Axis::Vertical, false, [this](engine::Vec2 at) { touchBegan(at); }});
    // The second function is true while an error or the loading popup is a child of the board.
    turnPagesWithKeys(
        *this, [this](bool forward) { pageChange(forward); },
        [this] { return getChildByTag(kErrorTag) || getChildByTag(LoadingLayer::kTag); });
}

// The menu is hidden at first and shown by the sequence after 0.2 s. Its z of 25 puts it above the
// page arrows at 24.
void RankBoard::addBackButton() {
    engine::Menu* menu = addReturnButton(*this, kArrowZ + 1, [this] { removeFromParentAndCleanup(true); });
    menu->setVisible(false);
    menu->runAction(
        engine::Sequence::create(engine::DelayTime::create(kBackShowDelay), engine::Show::create()));
}

void RankBoard::callLoading() {
    // At most one popup carries this tag, so the single lookup in readAnswer is enough to close
    // it.
    if (getChildByTag(LoadingLayer::kTag)) return;
    auto* loading = LoadingLayer::create();
    addChild(loading, LoadingLayer::kZOrder, LoadingLayer::kTag);
    loading->viewPopup();
}

// The popup is closed before the answer is judged, so it goes away on success and failure alike.
// On a refusal text is filled as well, so callers must go by the returned value and not by whether
// text is empty.
bool RankBoard::readAnswer(const engine::HttpResponse& response, std::string& text) {
    if (auto* loading = getChildByTag<LoadingLayer>(LoadingLayer::kTag)) loading->closePopup();
    int code = 0;
    if (!response.succeeded) {
        engine::logWarning("%s: no answer (status %ld)", response.tag.c_str(), response.status);
        code = MyErrorLayer::kNoConnection;
    } else {
        text = ServerAnswers::text(response.body);
        if (ServerAnswers::isRefusal(text)) code = MyErrorLayer::kServerRefusal;
    }
    if (code == 0) return true;
    // An earlier error is removed first, so that kErrorTag names one child at most.
    removeChildByTag(kErrorTag);
    auto* error = MyErrorLayer::create();
    addChild(error, kErrorTag, kErrorTag);
    error->viewPopup(code, false);
    return false;
}

// Does not remove rows drawn earlier. A board that already shows some must call clearRows first,
// or two sets of labels would share the same tags.
void RankBoard::showRows(std::vector<Row> rows) {
    rows_ = std::move(rows);
    pageCount_ = pageCountOf(rows_.size());
    page_ = 1;
    showPageLabel();
    if (!rows_.empty()) rankView(1);
}

void RankBoard::clearRows() {
    deleRankParts();
    removeChildByTag(kPageLabelTag);
    rows_.clear();
    page_ = 0;
    pageCount_ = 1;
}

void RankBoard::showPageLabel() {
    removeChildByTag(kPageLabelTag);
    engine::Size win = engine::Director::instance().getVisibleSize();
    auto* label = uiText(pageText(page_, pageCount_), 12);
    label->setPosition(win.width / 2, win.height / 2 - panel_->getContentSize().height / 2 + 20);
    addChild(label, kLabelZ, kPageLabelTag);
}

// Draws the rows of one page and only the arrows that lead somewhere. With 25 rows, page 3 starts
// at index 20, draws five rows, stops at k = 5 and gets only the back arrow.
void RankBoard::rankView(int page) {
    engine::Size win = engine::Director::instance().getVisibleSize();
    engine::Size size = panel_->getContentSize();
    float rankX = win.width / 2 - size.width / 2 + kRankX;
    const float* offsets = rowOffsets();
    int owner = settings::ownerNo.get();
    for (int k = 0; k < kRowsPerPage; ++k) {
        size_t i = static_cast<size_t>((page - 1) * kRowsPerPage + k);
        if (page < 1 || i >= rows_.size()) break;
        const Row& row = rows_[i];
        // The player's row is found by owner number, so another player with the same nickname
        // stays black.
        engine::Color4B colour = row.ownerNo == owner ? kPlayerColour : engine::Color4B::BLACK;
        float y = win.height / 2 + offsets[k];
        auto* rank = uiText(row.rank + "位", 10, colour, {1, 0.5f});
        rank->setPosition(rankX, y);
        // The three tag ranges start ten apart (600, 610, 620), so kRowsPerPage cannot exceed 10
        // without ranks, scores and names sharing tags.
        addChild(rank, kLabelZ, kRankTag + k);
        auto* score = uiText("【" + std::to_string(row.score) + scoreUnit() + "】", 10, colour,
                             scoreBeforeName() ? engine::Vec2(1, 0.5f) : engine::Vec2(0, 0.5f));
        // With its right edge as anchor the score ends 58 pt right of the rank, where the name
        // begins; otherwise it starts 4 pt right of the rank and runs towards the name.
        score->setPosition(rankX + (scoreBeforeName() ? kNameGap : kScoreGap), y);
        addChild(score, kLabelZ, kScoreTag + k);
        auto* name = uiText(row.nickname, 10, colour, {0, 0.5f});
        name->setPosition(rankX + kNameGap, y);
        addChild(name, kLabelZ, kNameTag + k);
    }
    if (page > 1) addArrow(kPrevItem, kPrevMenu, -90, -kArrowDx);
    if (page < pageCount_) addArrow(kNextItem, kNextMenu, 90, kArrowDx);
}

void RankBoard::addArrow(int item, int menuTag, float rotation, float dx) {
    engine::Size win = engine::Director::instance().getVisibleSize();
    auto* arrow = spriteButton("arrow.png", [this](engine::Ref* sender) { aboutPageSelect(sender); });
    arrow->setTag(item);
    arrow->setRotation(rotation);
    arrow->setPosition(win.width / 2 + dx, win.height / 2 - kArrowDy);
    auto* menu = engine::Menu::create(arrow);
    menu->setPosition(0, 0);
    addChild(menu, kArrowZ, menuTag);
}

// Goes through all ten slots and both arrows, so it need not know how many rows the last page had.
void RankBoard::deleRankParts() {
    for (int k = 0; k < kRowsPerPage; ++k) {
        removeChildByTag(kRankTag + k);
        removeChildByTag(kScoreTag + k);
        removeChildByTag(kNameTag + k);
    }
    removeChildByTag(kPrevMenu);
    removeChildByTag(kNextMenu);
}

void RankBoard::pageChange(bool forward) {
    // Nothing to turn before the rows have arrived.
    if (page_ == 0) return;
    // The old nodes must go before rankView runs, because the new ones take the same tags.
    deleRankParts();
    // Turning past either end stays on the page: forward from page 3 of 3 clamps 4 back to 3, so
    // the page is redrawn without the sound.
    int page = std::clamp(page_ + (forward ? 1 : -1), 1, pageCount_);
    bool moved = page != page_;
    page_ = page;
    rankView(page_);
    showPageLabel();
    if (moved) GameSound::playEffect("pageturn1.mp3");
}

void RankBoard::aboutPageSelect(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    pageChange(!node || node->getTag() != kPrevItem);
}
