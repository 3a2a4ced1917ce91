/*
 * Builds the demo screen and reacts to its button. init() lays out ground and title from the
 * visible size, then adds birds, menu and emitter, whose motion runs from actions and the particle
 * system rather than from per-frame code here. A press disables the menu, animates the item and,
 * after a delay, updates the title and enables the menu again. title_ is a plain pointer to a
 * child of the layer, so it must stay attached while a press can still finish.
 */
#include "engine/demo/DemoLayer.h"

#include <string>

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/gfx/Label.h"
#include "engine/gfx/ParticleSystem.h"
#include "engine/gfx/Sprite.h"
#include "engine/svc/Audio.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"

using namespace engine;

namespace demo {

namespace {
const Color4B kSky(150, 205, 240, 255);
const Color3B kGrass(110, 180, 90);
const Color3B kButton(240, 150, 60);
const Color3B kBirdColours[DemoLayer::kBirdCount] = {
    {200, 80, 60}, {90, 90, 200}, {230, 200, 60}, {120, 70, 40}};

// Makes a new sprite on each call, since a node can have only one parent and the menu item needs
// three. The label sits at (70, 22), the middle of the 140 by 44 plate.
Sprite* buttonImage(uint8_t opacity) {
    Sprite* image = Sprite::createSolid(Size(140, 44), kButton);
    image->setOpacity(opacity);
    Label* text = Label::createWithSystemFont("スタート", "Helvetica-Bold", 20);
    text->setPosition(70, 22);
    image->addChild(text);
    return image;
}
}  // namespace

Scene* DemoLayer::createScene() {
    Scene* scene = Scene::create();
    scene->addChild(create());
    return scene;
}

DemoLayer* DemoLayer::create() {
    return makeAutoreleased<DemoLayer>();
}

DemoLayer::DemoLayer() : LayerColor(kSky) {}

bool DemoLayer::init() {
    Size visible = Director::instance().getVisibleSize();
    Sprite* ground = Sprite::createSolid(Size(visible.width, 180), kGrass);
    // A zero anchor puts the sprite's lower left corner at its position, so the strip fills the
    // bottom 180 points from the left edge.
    ground->setAnchorPoint(Vec2());
    addChild(ground, 1);

    title_ = Label::createWithSystemFont("鳥をつかまえよう！", "Helvetica-Bold", 24);
    title_->setColor(Color3B(60, 40, 20));
    title_->setPosition(visible.width / 2, visible.height - 60);
    addChild(title_, 10, kTitleTag);

    addBirds();
    addMenu();
    addEmitter();
    return true;
}

void DemoLayer::addBirds() {
    for (int i = 0; i < kBirdCount; ++i) {
        Sprite* bird = Sprite::createSolid(Size(34, 26), kBirdColours[i]);
        // Birds stand at x = 50, 120, 190 and 260, with feet and heads around the top of the
        // 180-point ground. Later birds get a lower z order.
        bird->setPosition(50 + i * 70, 200);
        addChild(bird, 5 - i, kFirstBirdTag + i);
        // Hop about, turn, look around: each bird on its own rhythm.
        float pause = 0.4f + 0.3f * i;
        // The two jumps cancel out, +20 then -20, so a bird does not drift however often the loop
        // repeats. One round lasts 1.2 s plus two pauses: 2.0 s for the first bird, 3.8 s for the
        // last. The nullptr ends the argument list.
        auto* hop = Sequence::create(JumpBy::create(0.6f, Vec2(20, 0), 18, 2), DelayTime::create(pause),
                                     FlipX::create(true), JumpBy::create(0.6f, Vec2(-20, 0), 18, 2),
                                     DelayTime::create(pause), FlipX::create(false), nullptr);
        bird->runAction(RepeatForever::create(hop));
        // The tilt is a separate action so that its 1 s round runs alongside the hop instead of
        // waiting for it.
        bird->runAction(RepeatForever::create(
            Sequence::create(EaseInOut::create(RotateTo::create(0.5f, 12), 2),
                             EaseInOut::create(RotateTo::create(0.5f, -12), 2), nullptr)));
    }
}

void DemoLayer::addMenu() {
    // The three images differ only in opacity. The callback captures this, so the item must not
    // outlive the layer; as the menu is the layer's child, it normally goes with it.
    auto* start = MenuItemSprite::create(buttonImage(255), buttonImage(150), buttonImage(90),
                                         [this](Ref* sender) { pushStartBtn(sender); });
    start->setTag(kButtonTag);
    Menu* menu = Menu::create(start, nullptr);
    menu->alignItemsVerticallyWithPadding(10);
    menu->setPosition(Vec2(Director::instance().getVisibleSize().width / 2, 100));
    addChild(menu, 20, kMenuTag);
}

void DemoLayer::addEmitter() {
    ParticleConfig sparkle;
    // At 40 particles a second and a life of at most 1.5 + 0.5 s, about 80 can be alive at once,
    // so this cap fits the rate. Raise them together.
    sparkle.maxParticles = 80;
    sparkle.emissionRate = 40;
    sparkle.life = 1.5f;
    sparkle.lifeVar = 0.5f;
    sparkle.angle = 90;
    sparkle.angleVar = 30;
    sparkle.speed = 60;
    sparkle.speedVar = 20;
    sparkle.gravity = Vec2(0, -40);
    sparkle.sourcePositionVar = Vec2(20, 0);
    sparkle.startColor = Color4F(1, 0.85f, 0.2f, 1);
    // Ending at alpha 0 lets particles fade out instead of vanishing.
    sparkle.endColor = Color4F(1, 1, 1, 0);
    sparkle.startSize = 12;
    sparkle.endSize = 4;
    sparkle.blend = BlendMode::Additive;
    ParticleSystem* emitter = ParticleSystem::createWithConfig(sparkle, nullptr);
    // A fixed seed keeps the particle pattern repeatable between runs.
    emitter->setSeed(7);
    Size visible = Director::instance().getVisibleSize();
    emitter->setPosition(visible.width / 2, 320);
    addChild(emitter, 15, kEmitterTag);
}

// The usual press: grow, shrink, settle, with the menu off until the action runs.
void DemoLayer::pushStartBtn(Ref* sender) {
    // Neither cast is checked: the sender must be a MenuItemSprite placed directly in a Menu, as
    // addMenu() arranges.
    auto* item = static_cast<MenuItemSprite*>(sender);
    auto* menu = static_cast<Menu*>(item->getParent());
    AudioEngine::instance().playEffect("button55.mp3");
    menu->setEnabled(false);
    item->setScale(1.1f);
    item->runAction(Sequence::create(ScaleTo::create(0.1f, 0.92f), ScaleTo::create(0.1f, 1.0f), nullptr));
    // Runs on the layer, apart from the item's 0.2 s animation, and outlasts it at 0.45 s. The
    // menu stays off until then, so a second tap cannot start an overlapping press or count twice.
    runAction(Sequence::create(DelayTime::create(0.45f), CallFunc::create([this, menu] {
                                   ++presses_;
                                   title_->setString("タップ " + std::to_string(presses_) + " 回");
                                   menu->setEnabled(true);
                               }),
                               nullptr));
}

}  // namespace demo
