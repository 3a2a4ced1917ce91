#include "game/ui/ModalLayer.h"

#include "engine/core/Director.h"
#include "game/ui/TouchBlock.h"

ModalLayer* ModalLayer::create() {
    return engine::makeAutoreleased<ModalLayer>();
}

ModalLayer::ModalLayer() : engine::LayerColor(engine::Color4B(0, 0, 0, 0)) {}

bool ModalLayer::init() {
    engine::Size win = engine::Director::instance().getWinSize();
    setContentSize(win);
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    setIgnoreAnchorPointForPosition(false);
    setPosition(win.width / 2, win.height / 2);
    setLocalZOrder(kZOrder);
    blockTouchesBelow(this);
    return true;
}
