#include "UiFixture.h"

#include "engine/core/Scene.h"
#include "engine/gfx/SpriteFrame.h"
#include "engine/gfx/SpriteFrameCache.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/Menu.h"
#include "game/app/SceneMakers.h"
#include "game/ui/FrameSprite.h"

namespace {

void addFrame(const std::string& name, int widthPoints, int heightPoints) {
    // Sizes are given in points and the image has two pixels per point, so 260 x 160 becomes 520 x
    // 320 pixels.
    auto* texture = engine::Texture::create(engine::Image(widthPoints * 2, heightPoints * 2), name);
    engine::SpriteFrameCache::instance().addSpriteFrame(engine::SpriteFrame::create(texture), name);
}

}  // namespace

Screen* Screen::create() {
    return engine::makeAutoreleased<Screen>();
}

bool Screen::init() {
    auto* button = spriteButton("button_ok.png", [this](engine::Ref*) { ++presses; });
    auto* menu = engine::Menu::create(button);
    menu->setPosition(kButtonAt);
    addChild(menu, 1, kMenuTag);
    return true;
}

void UiTest::SetUp() {
    installSceneMakers();
    // The pictures must be registered before Screen::create(), because its init() builds a button
    // from button_ok.png.
    addFrame("popupA.png", 260, 160);
    addFrame("popupF.png", 240, 140);
    addFrame("button_ok.png", 100, 36);
    addFrame("button_return.png", 44, 44);
    addFrame("loading1.png", 40, 40);
    addFrame("loading2.png", 40, 40);
    auto* scene = engine::Scene::create();
    screen_ = Screen::create();
    scene->addChild(screen_);
    driver_.runScene(scene);
}

engine::Vec2 UiTest::centreOf(const std::string& tagPath) {
    auto info = driver_.info(tagPath);
    EXPECT_TRUE(info) << tagPath;
    // EXPECT_TRUE records the failure but does not stop, so a missing node must not be read below.
    if (!info) return {};
    return {info->worldBoundingBox.getMidX(), info->worldBoundingBox.getMidY()};
}
