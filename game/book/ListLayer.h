#pragma once

#include <string>

#include "engine/core/LayerColor.h"
#include "game/data/Rows.h"

class OverlayOpener;
namespace engine {
class Ref;
}

// The bird book: every kind four to a page, caught kinds in colour with their cage, a kind's detail
// view, the one-time bonus of a completed page and the sharing of an entry. Everything it changes on
// its screen (balances, badges, tutorial, the shared picture) goes through the opener it was made
// with. Main thread only.
class ListLayer : public engine::LayerColor {
public:
    static constexpr int kBackgroundTag = 10000;
    static constexpr int kDetailBackgroundTag = 10001;
    static constexpr int kPageLabelTag = 200;
    static constexpr int kCageItemBase = 500;
    static constexpr int kCageMenuBase = 600;
    static constexpr int kStarBase = 4200;
    static constexpr int kNewMarkBase = 10500;
    static constexpr int kPrevItem = 4000;
    static constexpr int kNextItem = 4001;
    static constexpr int kPrevMenu = 4010;
    static constexpr int kNextMenu = 4011;
    static constexpr int kDetailTag = 999;
    static constexpr int kDetailBirdTag = 1;
    static constexpr int kPanelTag = 2100;
    static constexpr int kShareItem = 3311;
    static constexpr int kShareMenu = 3310;
    static constexpr int kBonusTag = 1999;
    static constexpr int kCloseItem = 3501;
    static constexpr int kCloseMenu = 3500;
    static constexpr int kSharePopTag = 994;
    static constexpr int kTutorialPage = 20;
    static constexpr int kBirdsPerPage = 4;
    static constexpr const char* kShotName = "ranburu.png";

    // The book on the given kinds (rows of Util::getAboutAllData).
    static ListLayer* create(OverlayOpener& opener, bool fromMap);
    static ListLayer* create(OverlayOpener& opener, bool fromMap, TextRows kinds);

    ListLayer(OverlayOpener& opener, bool fromMap, TextRows kinds);
    bool init() override;

    void birdView(int page);
    void pageChange(bool forward);
    void aboutPageSelect(engine::Ref* sender);
    void pushBirdBtn(engine::Ref* sender);
    void birdAboutView(int index);
    void birdUpdate(float dt);
    void popPageBonus(int page);
    void viewShagePop();
    void pushSNSBtn(engine::Ref* sender);
    void saveScreenShot(int app);

    int page() const { return page_; }
    int pageCount() const { return pageCount_; }
    bool isFromMap() const { return fromMap_; }
    // Birds on `page`: four, fewer on the last, none when the book is empty.
    static int birdsOnPage(int kindCount, int page);
    static int pagesFor(int kindCount);
    // What the host is handed for a share of the kind named `name` through button `app`.
    static std::string shareText(const std::string& name, int app);

private:
    int kindOf(int index) const;
    bool isCaught(int kind) const;
    void addArrow(int item, int menu, float rotation, float x);
    void clearPage();
    void addStars(engine::Node& parent, int rare, float x, float y, int z);
    void openDetail(int index);
    // The opener's return button on the book; hidden while the detail view, which has its own, is open.
    void showOpenersReturn(bool shown);
    void fillDetailPanel(engine::Node& panel, const TextRow& row, int kind);
    void postScreenShot(int app, const std::string& path);

    OverlayOpener& opener_;
    bool fromMap_;
    TextRows kinds_;
    IntRow caught_;
    int page_ = 1;
    int pageCount_ = 1;
    int shownKind_ = 0;
    bool tallScreen_ = false;
    // The pose the detail bird holds (0: walking).
    int openPose_ = 0;
};
