// The head bar (balances, level gauge, stage title, item buttons), the menu bar and its badges.
#include "game/stage/GameLayer.h"
#include "game/ui/MenuBadges.h"

void GameLayer::setHeadObj() {}
void GameLayer::pointChange(int, int, bool, float) {}
void GameLayer::number_roll(long, long, float, engine::Label*) {}
void GameLayer::pointMusic(float) {}
void GameLayer::setMenuBtn() {}
void GameLayer::pushMenuBtn(engine::Ref*) {}
void GameLayer::refreshMenuBtn() {}
void GameLayer::delMyLayers() {}
void GameLayer::delModalLayer() {}
void GameLayer::setBadge() {
    MenuBadges::setBadge(*this, tallScreen_);
}

void GameLayer::setBadgeLabel(int index, int count) {
    MenuBadges::setBadgeLabel(*this, index, count, tallScreen_);
}

void GameLayer::delBadgeLabel(int index) {
    MenuBadges::delBadgeLabel(*this, index);
}

void GameLayer::refreshBadgeLabel() {
    MenuBadges::refresh(*this, tallScreen_);
}
CounterBar* GameLayer::counterBar() {
    return nullptr;
}
