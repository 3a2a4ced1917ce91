/*
 * Fills the map's two ranking hooks with each board's static open; the returned pointer, null when
 * that board is open already, is dropped.
 */
#include "game/ranking/RankingScreens.h"

#include "game/map/MapLayer.h"
#include "game/map/MapSeams.h"
#include "game/ranking/RankingLayer.h"
#include "game/ranking/WeeklyRankLayer.h"

void installRankingScreens() {
    auto& seams = MapSeams::instance();
    seams.openStageRanking = [](MapLayer& map, int area, int stage) { RankingLayer::open(map, area, stage); };
    seams.openWeeklyRanking = [](MapLayer& map) { WeeklyRankLayer::open(map); };
}
