#include "game/map/MapLayer.h"

engine::Scene* MapLayer::createScene() {
    auto* scene = engine::Scene::create();
    scene->addChild(MapLayer::create());
    return scene;
}

MapLayer* MapLayer::create() {
    return engine::makeAutoreleased<MapLayer>();
}

bool MapLayer::init() {
    return true;
}
