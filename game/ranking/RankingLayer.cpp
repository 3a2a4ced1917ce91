/*
 * Shows the ranking of one stage on the shared board. open adds the board, starts the loading
 * popup and sends the request after a delay. The answer goes through readAnswer, is turned into
 * rows and gets a title above them; a failed one leaves an empty page under the error popup.
 */
#include "game/ranking/RankingLayer.h"

#include "engine/core/Director.h"
#include "engine/gfx/Label.h"
#include "engine/gfx/Sprite.h"
#include "engine/svc/HttpClient.h"
#include "game/data/Util.h"
#include "game/map/AreaStages.h"
#include "game/net/ServerAnswers.h"
#include "game/net/ServerRequest.h"
#include "game/ui/UiText.h"

namespace {

constexpr float kRowOffsets[RankBoard::kRowsPerPage] = {76, 58, 40, 22, 4, -14, -32, -50, -68, -86};
constexpr int kRequestedType = 1;
constexpr int kRequestedKind = 1;

}  // namespace

RankingLayer* RankingLayer::open(engine::Node& screen, int area, int stage) {
    if (screen.getChildByTag(kTag)) return nullptr;
    auto* board = create();
    screen.addChild(board, kZOrder, kTag);
    board->setOpacity(kOpacity);
    board->callLoading();
    board->scheduleOnce(
        [board, area, stage](float) { board->http_CallRanking(kRequestedType, kRequestedKind, area, stage); },
        kRequestDelay, "ranking");
    return board;
}

RankingLayer* RankingLayer::create() {
    return engine::makeAutoreleased<RankingLayer>();
}

bool RankingLayer::init() {
    buildFrame("ribbon_stageranking.png");
    return true;
}

const float* RankingLayer::rowOffsets() const {
    return kRowOffsets;
}

void RankingLayer::http_CallRanking(int type, int kind, int area, int stage) {
    if (kind_ == 0) kind_ = kind;
    // Area and stage are kept before sending because showTitle needs them when the answer arrives.
    area_ = area;
    stage_ = stage;
    ServerRequest::stageRanking(type, area, stage).send(this, [this](const engine::HttpResponse& r) {
        onAnswer(r);
    });
}

void RankingLayer::onAnswer(const engine::HttpResponse& response) {
    std::string text;
    if (!readAnswer(response, text)) {
        // The empty list still sets page 1 and the "1/1" label, so the board is in a defined state
        // behind the error.
        showRows({});
        return;
    }
    std::vector<Row> rows;
    // The rank is a number here and becomes text, since a row holds its rank as a string.
    for (auto& e : ServerAnswers::stageRanking(text))
        rows.push_back({e.value, e.ownerNo, std::move(e.nickname), std::to_string(e.rank)});
    showTitle();
    showRows(std::move(rows));
}

void RankingLayer::showTitle() {
    AreaStages stages = AreaStages::load(area_);
    int row = stages.rowOf(stage_);
    // The title shows the stage's ordinal within its area; a stage that is not among the area's
    // rows falls back to its own number.
    int ordinal = row < 0 ? stage_ : stages.ordinal(row);
    removeChildByTag(kTitleTag);
    engine::Size win = engine::Director::instance().getVisibleSize();
    auto* title = uiText(Util::getStageName(area_) + std::to_string(ordinal), 14);
    title->setPosition(win.width / 2, win.height / 2 + panel()->getContentSize().height / 2 - 25);
    addChild(title, 20, kTitleTag);
}
