#include "game/options/OptionScreens.h"

#include "game/options/OptionLayer.h"
#include "game/stage/StageSeams.h"

void installOptionScreens() {
    StageSeams::instance().openOptions = [](GameLayer&) -> engine::Node* { return OptionLayer::create(); };
}
