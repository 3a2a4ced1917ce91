/*
 * Prepares the layer that popups build on: it fills the window, blocks touches and swallows the
 * Enter key. A derived class calls this init() before adding its own content.
 */
#include "game/ui/ModalLayer.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "game/ui/TouchBlock.h"

ModalLayer* ModalLayer::create() {
    return engine::makeAutoreleased<ModalLayer>();
}

ModalLayer::ModalLayer() : engine::LayerColor(engine::Color4B(0, 0, 0, 0)) {}

bool ModalLayer::init() {
    engine::Size win = engine::Director::instance().getWinSize();
    setContentSize(win);
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // With the anchor counted, the layer's middle sits on the window's middle, so its corner is at
    // 0,0 and children can use window coordinates.
    setIgnoreAnchorPointForPosition(false);
    setPosition(win.width / 2, win.height / 2);
    setLocalZOrder(kZOrder);
    blockTouchesBelow(this);
    // A default button under the popup must not answer Enter while the popup is open.
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [](engine::KeyCode code, engine::Event* event) {
        if (code == engine::KeyCode::Enter) event->stopPropagation();
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}
