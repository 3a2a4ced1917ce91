// The tutorial's pointing hands on the stage and on the trap selection.
#include "game/stage/GameLayer.h"

void GameLayer::arrowView(int) {}
