#pragma once

#include <functional>
#include <string>

#include "engine/core/Types.h"

namespace engine {
class Label;
class Node;
}  // namespace engine

// Small pieces every map popup shares.
namespace map_fx {

// A pressed button acts this long after the press, once its pulse has played.
inline constexpr float kPressDelay = 0.45f;

// One effect, only while the player has sound on.
void playEffect(const char* name);
// The button press: scale 1.1, then to 0.92 and back to 1 in 0.1 s each.
void pressPulse(engine::Node* node);
// Runs `fn` after `seconds` as an action of `owner`, so removing the owner cancels it.
void after(engine::Node* owner, float seconds, std::function<void()> fn);
// Enables or disables the menu and the items in it.
void setMenuEnabled(engine::Node* menu, bool enabled);

// The pattern filled with one number ("%d", "×%d", "bird%03d_1.png").
[[gnu::format(printf, 1, 2)]] std::string format(const char* pattern, ...);
// A system-font label added to `parent` at `at`.
engine::Label* text(engine::Node* parent, const std::string& s, float size, engine::Vec2 at,
                    const engine::Color4B& colour = engine::Color4B::BLACK, int tag = -1);

}  // namespace map_fx
