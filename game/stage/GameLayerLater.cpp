// Operations of the stage that the trap, catch-result, obstacle, item, head-bar and tutorial work
// fills in. The stage screen already calls each of them where it belongs; until then they leave the
// stage as it is.
#include "engine/core/Types.h"
#include "game/stage/GameLayer.h"

void GameLayer::initTrapSet() {}
void GameLayer::doHelpCheck() {}
void GameLayer::doTrap_1() {}
void GameLayer::doTrap_2() {}
void GameLayer::doTrap_3() {}
void GameLayer::doTrap_4() {}
void GameLayer::doTrap_5() {}
void GameLayer::doTrap_6() {}
void GameLayer::doTrap_7() {}
void GameLayer::doTrap_8() {}
void GameLayer::slideTrap(int) {}
void GameLayer::stopTrapSlide() {}
void GameLayer::initBlockSet() {}
void GameLayer::popBlockSelect(int) {}
void GameLayer::popGrassSelect(int) {}
bool GameLayer::touchSickle(const engine::Vec2&) {
    return false;
}
void GameLayer::moveSickle(const engine::Vec2&) {}
void GameLayer::releaseSickle() {}
void GameLayer::setHeadObj() {}
void GameLayer::setMenuBtn() {}
void GameLayer::viewTimeTraveled() {}
void GameLayer::addPeletOnFood() {}
void GameLayer::tutorialView(int) {}
void GameLayer::viewQuitPopup() {}
