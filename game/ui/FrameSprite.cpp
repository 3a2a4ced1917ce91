/*
 * Turns picture names into sprites and two-state buttons, with a grey 80 x 30 box standing in for
 * a picture that cannot be created.
 */
#include "game/ui/FrameSprite.h"

#include "engine/gfx/Sprite.h"
#include "engine/svc/Log.h"

namespace {

constexpr uint8_t kPressedOpacity = 150;
const engine::Size kMissingSize(80, 30);

}  // namespace

engine::Sprite* frameSprite(const std::string& name) {
    if (auto* sprite = engine::Sprite::create(name)) return sprite;
    engine::logWarning("picture [%s] is missing; drawing a placeholder", name.c_str());
    return engine::Sprite::createSolid(kMissingSize, engine::Color3B::GRAY);
}

engine::MenuItemSprite* spriteButton(const std::string& frameName, engine::MenuItem::Callback callback) {
    // Each state needs a sprite of its own: the opacity set on a shared one would dim the normal
    // look too.
    engine::Sprite* pressed = frameSprite(frameName);
    pressed->setOpacity(kPressedOpacity);
    return engine::MenuItemSprite::create(frameSprite(frameName), pressed, std::move(callback));
}
