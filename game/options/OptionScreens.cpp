/*
 * Gives the map and the stage an option opener that returns a new option layer on each call.
 */
#include "game/options/OptionScreens.h"

#include "game/map/MapSeams.h"
#include "game/options/OptionLayer.h"
#include "game/stage/StageSeams.h"

void installOptionScreens() {
    MapSeams::instance().openOptions = [](MapLayer&) -> engine::Node* { return OptionLayer::create(); };
    StageSeams::instance().openOptions = [](GameLayer&) -> engine::Node* { return OptionLayer::create(); };
}
