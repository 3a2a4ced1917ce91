/*
 * Makes the stage's trap selection seam open a TrapLayer, ignoring the flag passed.
 */
#include "game/selection/SelectionScreens.h"

#include "game/selection/TrapLayer.h"
#include "game/stage/StageSeams.h"

void installSelectionScreens() {
    StageSeams::instance().openTrapSelection = [](GameLayer& stage, bool) -> engine::Node* {
        return TrapLayer::open(stage);
    };
}
