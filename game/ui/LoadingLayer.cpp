/*
 * Shows a loading popup whose active look wanders over three figures. create() gives only an empty
 * layer that blocks touches; viewPopup() fills it and starts the timer, and should run once per
 * layer, as a second call would add everything again. On each tick catUpdate() picks the next
 * figure from counter_ and has replaceSprite() redraw all three.
 */
#include "game/ui/LoadingLayer.h"

#include <cstdio>

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/gfx/Label.h"
#include "engine/gfx/Sprite.h"
#include "game/ui/FrameSprite.h"
#include "game/ui/TouchBlock.h"

namespace {

constexpr int kFrameZ = 50;
constexpr int kTextZ = 51;
constexpr int kFigureZ = 50;
constexpr float kTextSize = 16;
constexpr float kTextDy = -32;
constexpr float kFigureDy = 14;
// Raising kFigureCount without adding offsets here leaves the new entries 0, which puts those
// figures on top of the middle one.
constexpr float kFigureDx[LoadingLayer::kFigureCount] = {-50, 0, 50};

}  // namespace

LoadingLayer* LoadingLayer::create() {
    return engine::makeAutoreleased<LoadingLayer>();
}

LoadingLayer::LoadingLayer() : engine::LayerColor(engine::Color4B(0, 0, 0, 0)) {}

bool LoadingLayer::init() {
    blockTouchesBelow(this);
    return true;
}

void LoadingLayer::viewPopup() {
    engine::Size v = engine::Director::instance().getVisibleSize();
    float cx = v.width / 2;
    float cy = v.height / 2;

    engine::Sprite* frame = frameSprite("popupF.png");
    frame->setPosition(cx, cy);
    addChild(frame, kFrameZ, kFrameTag);

    auto* text = engine::Label::createWithSystemFont("ロード中…", "Helvetica", kTextSize);
    text->setTextColor(engine::Color4B(0, 0, 0, 255));
    text->setPosition(cx, cy + kTextDy);
    addChild(text, kTextZ, kTextTag);

    for (int i = 0; i < kFigureCount; ++i) {
        engine::Sprite* figure = frameSprite("loading1.png");
        figure->setPosition(cx + kFigureDx[i], cy + kFigureDy);
        // catUpdate() finds the figures again by these tags, 1 to 3.
        addChild(figure, kFigureZ, i + 1);
    }
    // Figure 1 starts active while counter_ is 0, so the first tick moves on to figure 2.
    replaceSprite(getChildByTag<engine::Sprite>(1), kActive);
    schedule([this](float dt) { catUpdate(dt); }, kStepSeconds, "catUpdate");
}

void LoadingLayer::replaceSprite(engine::Sprite* sprite, int n) {
    if (!sprite) return;
    if (n == kActive) {
        // Jumps to 1.1, shrinks to 0.95 and settles at 1.0 after 0.2 s, well before the next tick.
        sprite->setScale(1.1f);
        sprite->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 0.95f),
                                                   engine::ScaleTo::create(0.1f, 1.0f)));
    }
    char name[32];
    std::snprintf(name, sizeof name, "loading%d.png", n);
    // Only the picture changes; the sprite keeps its tag and place.
    sprite->setSpriteFrame(name);
}

void LoadingLayer::catUpdate(float) {
    // counter_ 0 activates figure 2 and becomes 1; 1 activates figure 3 and becomes 2; 2 activates
    // figure 1 and goes back to 0.
    int active = counter_ == 0 ? 2 : counter_ == 1 ? 3 : 1;
    counter_ = active == 1 ? 0 : counter_ + 1;
    for (int tag = 1; tag <= kFigureCount; ++tag) {
        replaceSprite(getChildByTag<engine::Sprite>(tag), tag == active ? kActive : kResting);
    }
}

void LoadingLayer::closePopup() {
    removeFromParentAndCleanup(true);
}
