#pragma once

#include <string>

#include "engine/core/Types.h"

namespace engine {
class Label;
}

// A system-font label ("Helvetica" unless told) in `colour` with its anchor at `anchor`.
engine::Label* uiText(const std::string& text, float size,
                      const engine::Color4B& colour = engine::Color4B::BLACK,
                      engine::Vec2 anchor = engine::Vec2(0.5f, 0.5f), const std::string& font = "Helvetica");
