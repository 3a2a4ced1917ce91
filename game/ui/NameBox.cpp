/*
 * Builds the styled nickname box; the caller still has to place it and add it to a screen.
 */
#include "game/ui/NameBox.h"

#include "engine/gfx/Scale9Sprite.h"
#include "engine/gfx/SpriteFrameCache.h"
#include "engine/ui/EditBox.h"

namespace {

constexpr int kMaxCharacters = 20;
constexpr float kFontSize = 14;
const engine::Size kSize(180, 30);

engine::Scale9Sprite* frame() {
    // Prefers the frame already loaded with an atlas and falls back to a picture file of the same
    // name. Either way it is a nine-part sprite, which stretches to the box size without
    // distorting its corners.
    if (auto* named = engine::SpriteFrameCache::instance().getSpriteFrameByName("name.png"))
        return engine::Scale9Sprite::createWithSpriteFrame(named);
    return engine::Scale9Sprite::create("name.png");
}

}  // namespace

engine::EditBox* nameBox(const std::string& placeholder) {
    auto* box = engine::EditBox::create(kSize, frame());
    box->setPlaceHolder(placeholder);
    box->setFontSize(kFontSize);
    box->setFontColor(engine::Color3B::BLACK);
    box->setMaxLength(kMaxCharacters);
    box->setReturnType(engine::EditBox::ReturnType::Done);
    box->setInputMode(engine::EditBox::InputMode::SingleLine);
    return box;
}
