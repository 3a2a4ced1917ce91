#pragma once

#include <functional>

class GameLayer;
namespace engine {
class Node;
}

// Screens that the stage opens but that are built elsewhere (trap selection, bird book, gacha,
// options, shop). Each installs its opener here and returns the overlay it made, or null; the stage
// adds the overlay at its own tag and z order. Until an opener is installed the stage logs one line
// and leaves its menu bar usable. Main thread only.
struct StageSeams {
    // `fromAfterCatch`: opened from the choices after a catch rather than from the menu bar.
    std::function<engine::Node*(GameLayer&, bool fromAfterCatch)> openTrapSelection;
    std::function<engine::Node*(GameLayer&)> openBook;
    std::function<engine::Node*(GameLayer&)> openGacha;
    std::function<engine::Node*(GameLayer&)> openOptions;
    std::function<engine::Node*(GameLayer&, bool feathersPage)> openShop;

    static StageSeams& instance();
};
