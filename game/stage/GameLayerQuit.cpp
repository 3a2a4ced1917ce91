// The back key's quit confirmation.
#include "game/stage/GameLayer.h"

void GameLayer::viewQuitPopup() {}
void GameLayer::onKeyReleasedYes(engine::Ref*) {}
