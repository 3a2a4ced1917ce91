// What a sprung trap settles into: the catch result, the clear terms, the choices after a catch and
// the share of the result.
#include "game/stage/GameLayer.h"

void GameLayer::trapResultView() {}
void GameLayer::popClearTerms() {}
void GameLayer::statusMusic(float) {}
void GameLayer::pushIsContinueBtn(engine::Ref*) {}
void GameLayer::popTrapSelect() {}
void GameLayer::pushSameTrapBtn(engine::Ref*) {}
void GameLayer::dissmissInterstitial() {}
void GameLayer::viewShagePop() {}
void GameLayer::pushSNSBtn(engine::Ref*) {}
void GameLayer::saveScreenShot(int) {}
