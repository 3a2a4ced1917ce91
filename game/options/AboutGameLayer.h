#pragma once

#include "engine/core/LayerColor.h"
#include "game/data/Rows.h"

namespace engine {
class Ref;
}

// The how-to-play pages: one page per row of "about_game.csv" (title, picture, text), turned by
// arrows or by horizontal swipes of more than 100 points. Main thread only.
class AboutGameLayer : public engine::LayerColor {
public:
    static constexpr int kBackgroundTag = 10000;
    static constexpr int kFrameTag = 2100;
    static constexpr int kPictureTag = 20;
    static constexpr int kTitleTag = 30;
    static constexpr int kBodyTag = 31;
    static constexpr int kPrevItem = 4000;
    static constexpr int kNextItem = 4001;
    static constexpr int kPrevMenu = 4010;
    static constexpr int kNextMenu = 4011;

    // The pages of "about_game.csv".
    static AboutGameLayer* create();
    static AboutGameLayer* create(TextRows pages);
    explicit AboutGameLayer(TextRows pages);
    bool init() override;

    // Draws page `page` (1-based); nothing but the frame when there are no pages.
    void aboutView(int page);
    void pageChange(bool forward);
    // The arrow with tag 4000 goes back, any other forward.
    void aboutPageSelect(engine::Ref* sender);

    int currentPage() const { return page_; }
    int pageCount() const { return static_cast<int>(pages_.size()); }
    // The picture scale of a page: the designed six, 1.0 past them.
    static float pictureScale(int page);

private:
    void addArrow(int item, int menuTag, float rotation, float x);

    TextRows pages_;
    int page_ = 1;
};
