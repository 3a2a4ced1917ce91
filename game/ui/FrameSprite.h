#pragma once

#include <string>

#include "engine/ui/MenuItemSprite.h"

namespace engine {
class Sprite;
}

// A sprite of an atlas frame (or picture file). A missing picture is a content fault, not a reason to
// crash or to leave a popup without its button: it is logged and drawn as a grey box.
engine::Sprite* frameSprite(const std::string& name);

// The common sprite button: the frame as normal image, the same frame at opacity 150 while pressed.
engine::MenuItemSprite* spriteButton(const std::string& frameName, engine::MenuItem::Callback callback);
