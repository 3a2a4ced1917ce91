// The stage's items: the time skip, the secret pellet and the rewind hourglass.
#include "game/stage/GameLayer.h"

void GameLayer::popTimeTravel() {}
void GameLayer::pushTimeTravel(engine::Ref*) {}
void GameLayer::viewTimeTraveled() {}
void GameLayer::popPeletSelect() {}
void GameLayer::addPeletOnFood() {}
void GameLayer::popMagicSelect() {}
