// The map as the opener of overlays: the menu bar's badges and sections belong to the menu bar,
// which is installed through MapSeams.
#include "engine/svc/Log.h"
#include "game/map/MapLayer.h"
#include "game/map/MapSeams.h"

void MapLayer::refreshBadgeLabel() {
    if (auto& refresh = MapSeams::instance().refreshBadgeLabel) {
        refresh(*this);
    } else {
        engine::log("map: no menu bar badges yet");
    }
}

void MapLayer::refreshMenuBtn() {
    if (auto& refresh = MapSeams::instance().refreshMenuBtn) {
        refresh(*this);
    } else {
        engine::log("map: no menu bar yet");
    }
}

CounterBar* MapLayer::counterBar() {
    return counters_.get();
}
