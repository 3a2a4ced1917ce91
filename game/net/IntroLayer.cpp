#include "game/net/IntroLayer.h"

#include "engine/core/Director.h"
#include "engine/gfx/Sprite.h"

engine::Scene* IntroLayer::createScene() {
    auto* scene = engine::Scene::create();
    scene->addChild(IntroLayer::create());
    return scene;
}

IntroLayer* IntroLayer::create() {
    return engine::makeAutoreleased<IntroLayer>();
}

bool IntroLayer::init() {
    engine::Size visible = engine::Director::instance().getVisibleSize();
    if (auto* title = engine::Sprite::create("tittle01.png")) {
        title->setPosition(visible.width / 2, visible.height / 2);
        addChild(title, kTitleZ, kTitleTag);
    }
    return true;
}
