#pragma once

#include "game/ranking/RankBoard.h"

namespace engine {
class Node;
}

// The weekly ranking: two tabs (total feathers, birds caught), each with two kinds (this week so
// far, last week's final), and the list of the weekly prizes. Main thread only.
class WeeklyRankLayer : public RankBoard {
public:
    static constexpr int kTag = 10989;
    static constexpr int kFirstTab = 800;
    static constexpr int kSecondTab = 801;
    static constexpr int kFirstKindMenu = 5000;
    static constexpr int kFirstKindItem = 5001;
    static constexpr int kSecondKindMenu = 5010;
    static constexpr int kSecondKindItem = 5011;
    static constexpr int kFirstHighlight = 9800;
    static constexpr int kSecondHighlight = 9801;
    // On the panel.
    static constexpr int kPrizeMenu = 3400;
    static constexpr int kPrizeItem = 3401;
    static constexpr int kPrizeListTag = 1999;

    // Adds the board to `screen` (tag 10989, z 1000) and asks for the first tab's first kind 0.5 s
    // later. Null when a weekly ranking is open already.
    static WeeklyRankLayer* open(engine::Node& screen);
    static WeeklyRankLayer* create();

    // Asks for ranking kind `type` of the selected tab.
    void http_CallRanking(int type);
    // Tab 1 (feathers) or 2 (birds caught), first kind.
    void viewChange(int tab);
    void rankTypeChange(engine::Ref* sender);
    void popPresentAbout();
    // 0 first tab, 1 second.
    int selectedTab() const { return tab_; }

    bool init() override;

protected:
    const float* rowOffsets() const override;
    std::string scoreUnit() const override { return tab_ == 0 ? "枚" : "羽"; }
    bool scoreBeforeName() const override { return true; }
    void touchBegan(engine::Vec2 at) override;

private:
    void addTabs();
    void addKindButtons();
    void addPrizeButton();
    void selectKind(int kind);
    void requestAgain(int kind);
    void onAnswer(const engine::HttpResponse& response);

    int tab_ = 0;
    int requests_ = 0;
};
