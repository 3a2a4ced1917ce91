// The trap on the field: its parts, catch zones and hints, the gestures that spring it, the birds it
// holds and those that flee, and the help trap lent after failures.
#include "game/stage/GameLayer.h"

void GameLayer::initTrapSet() {}
void GameLayer::doHelpCheck() {}
void GameLayer::helpTrapSet() {}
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
void GameLayer::delTraps() {}
void GameLayer::getBirds() {}
void GameLayer::escapeBirds(int) {}
void GameLayer::escapeBirds2(int) {}
void GameLayer::escapleBird_1(int) {}
void GameLayer::awakeBirds() {}
void GameLayer::birdHeadKuru2(int) {}
