#pragma once

#include <functional>

class MapLayer;
class StagePopup;
namespace engine {
class Node;
}

// Screens that the map opens but that are built elsewhere (tutorial pages, the menu bar, the gate
// popup, the share and review invitations, the weekly result and the rankings, the shop, the options,
// the event bird). Each screen installs its opener here; until it does, the map logs one line and
// carries on without it. Main thread only.
struct MapSeams {
    // The tutorial overlay (tag 2001) on page `no`, marked as opened from the map; `mission` asks for
    // the mission sheet rather than a text page.
    std::function<void(MapLayer&, int no, bool mission)> tutorialPage;
    std::function<void(MapLayer&)> setMenuBtn;
    // The bird book and the egg gacha, built with their opened-from-the-map flag; the menu bar adds
    // the overlay (999 / 997) with its return button. Null when there is none.
    std::function<engine::Node*(MapLayer&)> openBook;
    std::function<engine::Node*(MapLayer&)> openGacha;
    std::function<engine::Node*(MapLayer&)> openOptions;
    // The stage's bird of that kind as the event bird on its area's icon; null when the kind has none.
    std::function<engine::Node*(int kind)> eventBird;
    std::function<void(MapLayer&)> setSharePop;
    std::function<void(MapLayer&)> setReviewPop;
    // Fills the stage popup of a gate stage (already added as 995) with the gate's conditions.
    std::function<void(MapLayer&, StagePopup&, int stage)> popGateView;
    std::function<void(MapLayer&)> popRankResult;
    std::function<void(MapLayer&)> openWeeklyRanking;
    std::function<void(MapLayer&, int area, int stage)> openStageRanking;
    std::function<void(MapLayer&, bool feathersPage)> openShop;
    std::function<void(MapLayer&)> shareUpdate;
    // The back key's exit dialog.
    std::function<void(MapLayer&)> backKey;

    static MapSeams& instance();
};
