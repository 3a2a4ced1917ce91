#pragma once

#include "game/ranking/RankBoard.h"

namespace engine {
class Node;
}

// The stage ranking: the best catches of one stage, ranked on the device (ties share a rank).
// Main thread only.
class RankingLayer : public RankBoard {
public:
    static constexpr int kTag = 10988;
    static constexpr int kTitleTag = 210;

    // The one opener, for the map's stage popup and the stage's catch result: adds the board to
    // `screen` (tag 10988, z 1000), shows the loading popup and asks for the ranking 0.5 s later.
    // Null when a stage ranking is open already.
    static RankingLayer* open(engine::Node& screen, int area, int stage);
    static RankingLayer* create();

    // Asks for the ranking; the board's kind is taken from `kind` only while it is still 0.
    void http_CallRanking(int type, int kind, int area, int stage);
    int kind() const { return kind_; }

    bool init() override;

protected:
    const float* rowOffsets() const override;
    std::string scoreUnit() const override { return "枚"; }
    bool scoreBeforeName() const override { return false; }

private:
    void onAnswer(const engine::HttpResponse& response);
    void showTitle();

    int area_ = 0;
    int stage_ = 0;
    int kind_ = 0;
};
