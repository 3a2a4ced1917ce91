// The head bar (balances, level gauge, stage title, item buttons), the menu bar and its badges.
#include "game/stage/GameLayer.h"

void GameLayer::setHeadObj() {}
void GameLayer::pointChange(int, int, bool, float) {}
void GameLayer::number_roll(long, long, float, engine::Label*) {}
void GameLayer::pointMusic(float) {}
void GameLayer::setMenuBtn() {}
void GameLayer::pushMenuBtn(engine::Ref*) {}
void GameLayer::refreshMenuBtn() {}
void GameLayer::delMyLayers() {}
void GameLayer::delModalLayer() {}
void GameLayer::setBadge() {}
void GameLayer::setBadgeLabel(int, int) {}
void GameLayer::delBadgeLabel(int) {}
void GameLayer::refreshBadgeLabel() {}
CounterBar* GameLayer::counterBar() {
    return nullptr;
}
