/*
 * Shows the weekly ranking on the shared board, with two tabs beside the panel and two kind
 * buttons on it. The tab is kept in tab_, while the kind is only handed along from the tap to the
 * request. Each change of either clears the rows, shows the loading popup and sends a new request
 * after a delay. A request counter lets only the answer to the latest request through. What is
 * selected shows in the z order of tabs and highlights and in the enabled state of the kind
 * buttons.
 */
#include "game/ranking/WeeklyRankLayer.h"

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/gfx/Label.h"
#include "engine/gfx/Sprite.h"
#include "engine/svc/HttpClient.h"
#include "engine/ui/Menu.h"
#include "game/net/ServerAnswers.h"
#include "game/net/ServerRequest.h"
#include "game/ranking/WeeklyPrizeList.h"
#include "game/ui/ButtonPress.h"
#include "game/ui/FrameSprite.h"
#include "game/ui/GameSound.h"
#include "game/ui/UiText.h"

namespace {

constexpr float kRowOffsets[RankBoard::kRowsPerPage] = {62, 46, 30, 14, -2, -18, -34, -50, -66, -82};
constexpr int kFirstKind = 1;
constexpr int kSecondKind = 2;
constexpr int kFront = 2;
constexpr int kBehind = 0;
constexpr int kHighlightBack = -1;
constexpr float kTabInset = 7;
constexpr float kTabDy = 39;
constexpr float kKindDx = 55;
constexpr float kKindDy = 20;
const engine::Color4B kNoticeColour(0, 0, 255, 255);

// Kind 2 with look 1 gives "button_rankingchange2_1.png". Look 1 is the button's picture, look 2
// the highlight's.
std::string kindPicture(int kind, int look) {
    return "button_rankingchange" + std::to_string(kind) + "_" + std::to_string(look) + ".png";
}

}  // namespace

WeeklyRankLayer* WeeklyRankLayer::open(engine::Node& screen) {
    // A screen that already has this board gets no second one, and the caller gets null.
    if (screen.getChildByTag(kTag)) return nullptr;
    auto* board = create();
    screen.addChild(board, kZOrder, kTag);
    board->setOpacity(kOpacity);
    board->callLoading();
    board->scheduleOnce([board](float) { board->http_CallRanking(kFirstKind); }, kRequestDelay, "ranking");
    return board;
}

WeeklyRankLayer* WeeklyRankLayer::create() {
    return engine::makeAutoreleased<WeeklyRankLayer>();
}

bool WeeklyRankLayer::init() {
    buildFrame("ribbon_weeklyranking.png");
    addTabs();
    engine::Size size = panel()->getContentSize();
    auto* notice = uiText("毎週月曜更新！TOP500に贈呈品！", 10, kNoticeColour);
    notice->setPosition(size.width / 2, size.height - 20);
    panel()->addChild(notice, 3);
    addPrizeButton();
    addKindButtons();
    return true;
}

const float* WeeklyRankLayer::rowOffsets() const {
    return kRowOffsets;
}

void WeeklyRankLayer::addTabs() {
    engine::Size win = engine::Director::instance().getVisibleSize();
    float x = win.width / 2 + panel()->getContentSize().width / 2 - kTabInset;
    auto add = [&](const char* picture, int tag, float dy, int z) {
        auto* tab = frameSprite(picture);
        tab->setAnchorPoint({0, 0.5f});
        tab->setPosition(x, win.height / 2 + dy);
        addChild(tab, z, tag);
    };
    // The tabs are children of the board, like the panel at z 1. The front tab at 2 therefore
    // covers the panel's edge and the other at 0 lies behind it, where the 7 pt inset hides its
    // left end.
    add("tab_ranking1.png", kFirstTab, kTabDy, kFront);
    add("tab_ranking2.png", kSecondTab, -kTabDy, kBehind);
}

void WeeklyRankLayer::addPrizeButton() {
    engine::Size size = panel()->getContentSize();
    auto* prize = spriteButton("button_present.png", [this](engine::Ref* sender) {
        GameSound::playEffect(GameSound::kButton);
        auto* item = dynamic_cast<engine::MenuItem*>(sender);
        auto* menu = panel()->getChildByTag<engine::Menu>(kPrizeMenu);
        pressButton(item, [this, menu] {
            // The menu is enabled again before the list opens, so the button can be used once more
            // after the list is closed.
            if (menu) menu->setEnabled(true);
            popPresentAbout();
        });
    });
    prize->setTag(kPrizeItem);
    auto* menu = engine::Menu::create(prize);
    menu->setPosition(size.width / 2, size.height - 38);
    panel()->addChild(menu, 3, kPrizeMenu);
}

void WeeklyRankLayer::addKindButtons() {
    engine::Size size = panel()->getContentSize();
    // Button and highlight share one position, so the z order decides which is seen: the menu lies
    // at 1, the highlight at 2 when selected and at -1 otherwise.
    auto add = [&](int kind, int item, int menuTag, int highlight, float dx, int highlightZ) {
        auto* button = spriteButton(kindPicture(kind, 1), [this](engine::Ref* s) { rankTypeChange(s); });
        button->setTag(item);
        auto* menu = engine::Menu::create(button);
        menu->setPosition(size.width / 2 + dx, kKindDy);
        panel()->addChild(menu, 1, menuTag);
        auto* mark = frameSprite(kindPicture(kind, 2));
        mark->setPosition(size.width / 2 + dx, kKindDy);
        panel()->addChild(mark, highlightZ, highlight);
    };
    add(kFirstKind, kFirstKindItem, kFirstKindMenu, kFirstHighlight, -kKindDx, kFront);
    add(kSecondKind, kSecondKindItem, kSecondKindMenu, kSecondHighlight, kKindDx, kHighlightBack);
    // Must follow both add calls, since selectKind finds the buttons and highlights by tag.
    selectKind(kFirstKind);
}

// The selected kind's highlight lies in front and its button is disabled; the other is enabled.
void WeeklyRankLayer::selectKind(int kind) {
    engine::Sprite* p = panel();
    if (auto* first = p->getChildByTag(kFirstHighlight))
        p->reorderChild(first, kind == kFirstKind ? kFront : kHighlightBack);
    if (auto* second = p->getChildByTag(kSecondHighlight))
        p->reorderChild(second, kind == kSecondKind ? kFront : kHighlightBack);
    for (auto [menuTag, itemTag, itemKind] : {std::tuple{kFirstKindMenu, kFirstKindItem, kFirstKind},
                                              std::tuple{kSecondKindMenu, kSecondKindItem, kSecondKind}}) {
        auto* menu = p->getChildByTag<engine::Menu>(menuTag);
        if (!menu) continue;
        // Both menus are enabled in any case; the item's own flag alone tells the selected kind
        // from the other. The selected button thus takes no tap that would load its list again.
        menu->setEnabled(true);
        if (auto* item = menu->getChildByTag<engine::MenuItem>(itemTag)) item->setEnabled(itemKind != kind);
    }
}

// Only the tab that is not showing reacts, so a touch on the current one neither plays the sound
// nor loads the list again.
void WeeklyRankLayer::touchBegan(engine::Vec2 at) {
    auto* first = getChildByTag(kFirstTab);
    auto* second = getChildByTag(kSecondTab);
    if (tab_ == 1 && first && first->getBoundingBox().containsPoint(at)) {
        GameSound::playEffect(GameSound::kButton);
        viewChange(1);
    } else if (tab_ == 0 && second && second->getBoundingBox().containsPoint(at)) {
        GameSound::playEffect(GameSound::kButton);
        viewChange(2);
    }
}

// The argument counts from 1 and tab_ from 0: viewChange(2) stores 1. A new tab starts with the
// first kind, whichever was selected before. tab_ must be set before the request goes out, as
// http_CallRanking reads it then.
void WeeklyRankLayer::viewChange(int tab) {
    selectKind(kFirstKind);
    tab_ = tab - 1;
    if (auto* first = getChildByTag(kFirstTab)) reorderChild(first, tab_ == 0 ? kFront : kBehind);
    if (auto* second = getChildByTag(kSecondTab)) reorderChild(second, tab_ == 1 ? kFront : kBehind);
    requestAgain(kFirstKind);
}

void WeeklyRankLayer::rankTypeChange(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::MenuItem*>(sender);
    if (!item) return;
    GameSound::playEffect(GameSound::kButton);
    // Any item other than the first kind's counts as the second.
    int kind = item->getTag() == kFirstKindItem ? kFirstKind : kSecondKind;
    pulseButton(item, 1.08f, 0.95f);
    // The switch waits 0.45 s after the pulse is started, and requestAgain adds its own 0.5 s, so
    // the request goes out about 0.95 s after the tap.
    scheduleOnce(
        [this, kind](float) {
            selectKind(kind);
            requestAgain(kind);
        },
        0.45f, "kind");
}

void WeeklyRankLayer::requestAgain(int kind) {
    // Counting up here makes an answer still under way stale at once, not just when the new
    // request is sent. With request 4 pending this gives 5, the new request becomes 6, and the
    // answer to 4 is dropped.
    ++requests_;
    // The rows go first, which sets page_ to 0, so no page can be turned until the new answer is
    // shown.
    clearRows();
    callLoading();
    scheduleOnce([this, kind](float) { http_CallRanking(kind); }, kRequestDelay, "ranking");
}

void WeeklyRankLayer::http_CallRanking(int type) {
    // The number is captured by value, so each answer is compared with the count at its own
    // sending. A stale answer never reaches readAnswer and so cannot close the loading popup that
    // belongs to the newer request.
    int request = ++requests_;
    ServerRequest::weeklyRanking(type, tab_ == 1).send(this, [this, request](const engine::HttpResponse& r) {
        // An answer for a tab or kind left since is not this list's.
        if (request == requests_) onAnswer(r);
    });
}

void WeeklyRankLayer::onAnswer(const engine::HttpResponse& response) {
    std::string text;
    if (!readAnswer(response, text)) {
        // Leaves page 1 of 1 without rows, so tabs and kinds can still start another request.
        showRows({});
        return;
    }
    std::vector<Row> rows;
    // The rank arrives as text here and is moved into the row unchanged.
    for (auto& e : ServerAnswers::weeklyRanking(text))
        rows.push_back({e.score, e.ownerNo, std::move(e.nickname), std::move(e.rank)});
    showRows(std::move(rows));
}

void WeeklyRankLayer::popPresentAbout() {
    // One prize list at a time: while it is a child of the board, another call does nothing.
    if (getChildByTag(kPrizeListTag)) return;
    addChild(WeeklyPrizeList::create(), kPrizeListTag, kPrizeListTag);
}
