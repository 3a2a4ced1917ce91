// The stage's side of the tutorial: what follows a tapped step, and pages opened directly.
#include "game/stage/GameLayer.h"

void GameLayer::tutorialView(int) {}
void GameLayer::showTutorialPage(int) {}
