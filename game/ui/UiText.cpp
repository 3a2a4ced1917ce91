/*
 * Builds a system-font label with its colour and anchor set, leaving position and parent to the
 * caller.
 */
#include "game/ui/UiText.h"

#include "engine/gfx/Label.h"

engine::Label* uiText(const std::string& text, float size, const engine::Color4B& colour, engine::Vec2 anchor,
                      const std::string& font) {
    auto* label = engine::Label::createWithSystemFont(text, font, size);
    label->setTextColor(colour);
    label->setAnchorPoint(anchor);
    return label;
}
