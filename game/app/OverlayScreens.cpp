#include "game/app/OverlayScreens.h"

#include "game/book/ListLayer.h"
#include "game/map/MapLayer.h"
#include "game/map/MapSeams.h"
#include "game/stage/GameLayer.h"
#include "game/stage/StageSeams.h"

void installOverlayScreens() {
    auto& map = MapSeams::instance();
    auto& stage = StageSeams::instance();
    map.openBook = [](MapLayer& screen) -> engine::Node* { return ListLayer::create(screen, true); };
    stage.openBook = [](GameLayer& screen) -> engine::Node* { return ListLayer::create(screen, false); };
}
