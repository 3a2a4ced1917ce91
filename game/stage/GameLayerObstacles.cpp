// Stones and grass that block traps until broken with a hammer or cut with the sickle.
#include "engine/core/Types.h"
#include "game/stage/GameLayer.h"

void GameLayer::initBlockSet() {}
void GameLayer::popBlockSelect(int) {}
void GameLayer::popGrassSelect(int) {}
bool GameLayer::touchSickle(const engine::Vec2&) {
    return false;
}
void GameLayer::moveSickle(const engine::Vec2&) {}
void GameLayer::releaseSickle() {}
void GameLayer::doGrassCut() {}
