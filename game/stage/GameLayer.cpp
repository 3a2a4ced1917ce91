#include "game/stage/GameLayer.h"

engine::Scene* GameLayer::createScene() {
    auto* scene = engine::Scene::create();
    scene->addChild(GameLayer::create());
    return scene;
}

GameLayer* GameLayer::create() {
    return engine::makeAutoreleased<GameLayer>();
}

bool GameLayer::init() {
    return true;
}
