#pragma once

#include <string>
#include <vector>

#include "engine/core/LayerColor.h"

namespace engine {
class Ref;
class Sprite;
struct HttpResponse;
}  // namespace engine

// What the stage ranking and the weekly ranking share: the panel with its ribbon and back button, the
// rows the server sent, ten to a page with the player's row in red, the page label, the arrows and
// the vertical swipes that turn pages, the loading popup and the server errors. Main thread only.
class RankBoard : public engine::LayerColor {
public:
    static constexpr int kZOrder = 1000;
    static constexpr uint8_t kOpacity = 80;
    static constexpr float kRequestDelay = 0.5f;
    static constexpr int kPanelTag = 2100;
    static constexpr int kPageLabelTag = 200;
    static constexpr int kRankTag = 600;
    static constexpr int kScoreTag = 610;
    static constexpr int kNameTag = 620;
    static constexpr int kPrevItem = 4000;
    static constexpr int kNextItem = 4001;
    static constexpr int kPrevMenu = 4010;
    static constexpr int kNextMenu = 4011;
    static constexpr int kErrorTag = 40000;
    static constexpr int kRowsPerPage = 10;

    struct Row {
        int score = 0;
        int ownerNo = 0;
        std::string nickname;
        std::string rank;
    };

    // rows / 10, one more for a remainder or for no row at all.
    static int pageCountOf(size_t rows);

    void callLoading();
    void rankView(int page);
    void deleRankParts();
    void pageChange(bool forward);
    // The arrow with tag 4000 goes back, any other forward.
    void aboutPageSelect(engine::Ref* sender);

    int currentPage() const { return page_; }
    int pageCount() const { return pageCount_; }
    const std::vector<Row>& rows() const { return rows_; }

protected:
    RankBoard();
    // The panel, its ribbon 10 pt above it, the back button and the touch listener.
    void buildFrame(const char* ribbon);
    // The answer's text, or nothing after the loading popup was removed and error 100 (no answer) or
    // 102 (refusal) was shown; the board stays open.
    bool readAnswer(const engine::HttpResponse& response, std::string& text);
    // Page 1 of these rows (an empty list shows "1/1" and no row).
    void showRows(std::vector<Row> rows);
    // Before a new request: no rows, no row labels, no page label, page 0.
    void clearRows();
    engine::Sprite* panel() const { return panel_; }

    // Row y offsets from the panel centre, ten.
    virtual const float* rowOffsets() const = 0;
    virtual std::string scoreUnit() const = 0;
    // Weekly scores end where the nickname starts; stage scores follow the rank.
    virtual bool scoreBeforeName() const = 0;
    // A touch began at this point (before the swipe is measured).
    virtual void touchBegan(engine::Vec2) {}

private:
    void addBackButton();
    void addArrow(int item, int menu, float rotation, float dx);
    void showPageLabel();

    engine::Sprite* panel_ = nullptr;
    std::vector<Row> rows_;
    int page_ = 0;
    int pageCount_ = 1;
};
